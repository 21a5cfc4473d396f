// The yard chicken's shadow stays on the ground: ChickenShadow follows the chicken across the
// ground (a sibling under the same parent) at its own height, also while the chicken is lifted;
// ShadowChicken holds an object at a fixed height in its parent whatever moves it.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class ChickenShadow : public Component {
  public:
    Handle<GameObject> transformChicken;  // the chicken followed
    float y = 0;                          // the shadow's local height

    // After the chicken's routines have moved it this frame.
    void LateUpdate() override;
};

class ShadowChicken : public Component {
  public:
    Handle<GameObject> transformChicken;  // kept for the scene; the height needs no one
    float y = 0;                          // the local height kept

    void LateUpdate() override;
};

}  // namespace mb
