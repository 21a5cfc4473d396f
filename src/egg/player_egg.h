// The egg: it bounces straight up off any platform it falls onto from above, higher off a bounce
// pad, and squashes and stretches with its vertical speed.
#pragma once

#include "platform/engine/appearance.h"
#include "platform/engine/handle.h"
#include "platform/engine/physics.h"

namespace mb {

class GameManagerEgg;

class PlayerEgg : public Component {
  public:
    Handle<Rigidbody> rb;
    float jumpForce = 11;
    float bouncePadJumpForce = 15;
    Handle<GameObject> mesh;
    float meshEffect = 0.02f;
    float meshEffectSpeed = 2.0f;
    float meshEffectLimit = 0.2f;
    float eggHeight = 0.35f;
    Color eggMat{1, 1, 1, 1};
    Handle<GameManagerEgg> manager;

    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace mb
