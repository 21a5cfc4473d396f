// Turns the platform stack about the pole by a horizontal drag anywhere on the screen, buttons
// included. The turn is absolute from where the drag began, so holding still keeps the stack still.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace mb {

class RotateLevelEgg : public Component {
  public:
    float sensitivity = 0.3f;  // degrees per pixel
    Vec2 startPos;
    float rotation = 0;
    Vec3 startRotation;

    void Update() override;
};

}  // namespace mb
