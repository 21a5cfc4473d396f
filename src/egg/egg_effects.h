// The egg scene's small motions: the "+1" that rises from a climb and the decorations that spin.
#pragma once

#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace mb {

class PlusTextEgg : public Component {
  public:
    float movespeed = 1.5f;
    float lifetime = 0.8f;
    // The text, on the effect's own canvas, kept over the effect's world position.
    Handle<RectTransform> label;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
};

class RotateEgg : public Component {
  public:
    Vec3 rotation{0, 90, 0};  // degrees per second about each own axis

    void Update() override;
};

class CoinRotationEgg : public Component {
  public:
    const float SPEED_MIN = 90;
    const float SPEED_MAX = 110;
    float SpeedRotation = 100;

    void Start() override;
    void Update() override;
};

}  // namespace mb
