// The camera rig climbs with the egg and never comes down: a falling egg drops out of the picture.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class CameraControllerEgg : public Component {
  public:
    Handle<GameObject> player;
    float offset = 2.0f;
    float movespeed = 8.0f;
    Handle<GameObject> cameraTransform;
    Vec3 target;

    void Update() override;
    Routine Shake(float duration, float amount);
};

}  // namespace mb
