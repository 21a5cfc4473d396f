// Lowers and raises the cow's shadow between its resting height and the low height it takes
// while the cow is milked. Each move runs at the end of every frame until it has passed its
// target; the starts are hooked to the cow's animations by the scene.
#pragma once

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class CowShadow : public Component {
  public:
    static constexpr float SHADOW_Y = 0.001611948f;  // resting height
    static constexpr float SHADOW_Y_MILK = -0.22f;   // low height
    static constexpr float SPEED = 0.004f;           // height change per frame

    float shadowCurrentY = SHADOW_Y;  // the shadow's current world height

    // Start a move; a started move runs to its end. Opposite moves may run together: each
    // writes its own height and the later write of a frame wins.
    void StartMoveShadowDown();
    void StartMoveShadowUp();

  private:
    Routine MoveShadowDown();
    Routine MoveShadowUp();
    void SetHeight(float y);
};

}  // namespace mb
