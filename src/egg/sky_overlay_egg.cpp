/*
 * Blends the camera's background each frame, keeping alpha within 0 to 1.
 */
#include "egg/sky_overlay_egg.h"

namespace mb {

void SkyOverlayEgg::LateUpdate() {
    if (Camera* c = camera.Get()) c->backgroundColor = Lerp(low, high, Clamp01(alpha));
}

}  // namespace mb
