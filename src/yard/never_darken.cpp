/*
 * Tells the sleep service never to sleep, once, when the component starts.
 */
#include "yard/never_darken.h"

#include "platform/engine/engine.h"
#include "platform/engine/services.h"

namespace mb {

void NeverDarken::Start() {
    GetEngine().Module<Services>().Sleep().SetNeverSleep(true);
}

}  // namespace mb
