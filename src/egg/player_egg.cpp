/*
 * Turns a touch on a platform into a bounce and shapes the egg's mesh from its vertical speed.
 * OnTriggerEnter sets the body's velocity, and LateUpdate reads it to choose a scale.
 */
#include "egg/player_egg.h"

#include <algorithm>

#include "egg/game_manager_egg.h"
#include "egg/main_prefs_egg.h"
#include "egg/platform_egg.h"
#include "platform/engine/engine.h"

namespace mb {

void PlayerEgg::Start() {
    if (!manager.Alive()) manager = GetEngine().FindComponent<GameManagerEgg>();
}

void PlayerEgg::OnTriggerEnter(Collider& other) {
    GameObject& hit = other.GetGameObject();
    if (!hit.CompareTag(MainPrefsEgg::TAG_PLATFORM)) return;
    // The egg passes up through platforms and lands on them only from above.
    const Vec3 position = GetTransform().Position();
    if (position.y < hit.GetTransform().Position().y) return;
    // The tag sits on the collider's object while the component is looked up on its parent, so a
    // tagged object without such a parent is ignored.
    GameObject* owner = hit.Parent();
    PlatformEgg* platform = owner ? owner->GetComponent<PlatformEgg>() : nullptr;
    if (!platform) return;

    // Lowered by eggHeight to put the particles at the egg's foot: an egg at y 5 gives 4.65.
    platform->Bounce(position - Vec3{0, eggHeight, 0}, eggMat);
    if (Rigidbody* body = rb.Get())
        body->velocity = {0, platform->hasBouncePad ? bouncePadJumpForce : jumpForce, 0};
    GameManagerEgg* m = manager.Get();
    if (m) m->Jumped(position);
    if (m && position.y > GameManagerEgg::HIDE_TITLE_HEIGHT) m->HideTitle();
}

void PlayerEgg::LateUpdate() {
    GameObject* shape = mesh.Get();
    const Rigidbody* body = rb.Get();
    if (!shape || !body) return;
    // A jump at 11 gives 0.22, held to 0.2, so the target is 0.8 wide and 1.2 tall. Falling at 5
    // gives -0.1, so 1.1 wide and 0.9 tall.
    const float c = std::clamp(body->velocity.y * meshEffect, -meshEffectLimit, meshEffectLimit);
    const Vec3 target{1 - c, 1 + c, 1 - c};
    Transform& t = shape->GetTransform();
    const Vec3 now = t.LocalScale();
    const Vec3 toTarget = target - now;
    const float distance = toTarget.Length();
    const float step = meshEffectSpeed * GetEngine().DeltaTime();
    // Landing on the target within one step prevents overshoot and also avoids dividing by a zero
    // distance.
    t.SetLocalScale(distance <= step ? target : now + toTarget * (step / distance));
}

}  // namespace mb
