// Turns the platform stack about the pole by a horizontal drag anywhere on the screen, buttons
// included. The turn is absolute from where the drag began, so holding still keeps the stack still.
// A held Left or Right arrow turns it as a steady drag that way.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace mb {

class RotateLevelEgg : public Component {
  public:
    static constexpr float KEY_DRAG_SPEED = 500;  // pixels a second a held arrow drags
    float sensitivity = 0.3f;                     // degrees per pixel
    Vec2 startPos;
    float rotation = 0;
    Vec3 startRotation;

    void Update() override;
};

}  // namespace mb
