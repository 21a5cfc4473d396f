// The sky behind the stack deepens as the egg climbs. The world's see-through pieces are drawn
// after everything solid, so a tinted sheet would cover the stack: the overlay is the camera's
// background, blended towards its top colour by `alpha`.
#pragma once

#include "platform/engine/camera.h"
#include "platform/engine/handle.h"

namespace mb {

class SkyOverlayEgg : public Component {
  public:
    Handle<Camera> camera;
    Color low{1, 1, 1, 1};
    Color high{0, 0, 0, 1};
    float alpha = 0;

    void LateUpdate() override;
};

}  // namespace mb
