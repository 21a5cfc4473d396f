/*
 * Sets the Screen module's rest frame rate on enable and zeroes it on disable.
 */
#include "platform/engine/rest_rate.h"

#include "platform/engine/screen.h"

namespace mb {

void RestRate::OnEnable() {
    GetEngine().Module<Screen>().restFrameRate = framesPerSecond_;
}

void RestRate::OnDisable() {
    GetEngine().Module<Screen>().restFrameRate = 0;
}

}  // namespace mb
