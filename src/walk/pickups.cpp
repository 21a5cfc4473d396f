/*
 * Moves each coin and star through its life: spinning, picked up, flying and shrinking, destroyed.
 * The trigger handler sets IsPickedUp and counts the item, and Update does the rest frame by
 * frame. The subclasses supply the counter to raise and the point to fly to, both through the game
 * manager's handle. Their Start must run first, as IsProcessing gates both spinning and pickup.
 */
#include "walk/pickups.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/runtime.h"
#include "walk/game_manager_play.h"
#include "walk/main_prefs_play.h"

namespace mb {

// --- Coins and stars ---

void SpinningPickup::Update() {
    if (!IsProcessing) return;
    const float dt = GetEngine().DeltaTime();
    Transform& t = GetTransform();
    if (IsPickedUp) {
        if (const GameObject* target = Target().Get()) {
            const Vec3 to = target->GetTransform().Position();
            const Vec3 from = t.Position();
            const Vec3 gap = to - from;
            const float step = SPEED_POSITION * dt;
            // Lands exactly when the gap is within one step: at dt 0.02 a step is 0.3, so a gap of
            // 0.2 ends on the target. A zero gap takes this branch too and is never normalized.
            t.SetPosition(gap.Length() <= step ? to : from + gap.Normalized() * step);
        }
        // At dt 0.02 k is 0.12, so full size falls below 0.01 after 37 frames. The clamp stops a
        // long frame from turning the scale negative.
        const float k = std::clamp(SPEED_SCALE * dt, 0.0f, 1.0f);
        t.SetLocalScale(t.LocalScale() * (1 - k));
        // Size ends the flight, not arrival, so a pickup with no target still goes.
        if (t.LocalScale().x < MIN_SCALE_VALUE) {
            IsProcessing = false;
            IsPickedUp = false;
            GetEngine().Destroy(GetGameObject());
            return;
        }
    }
    t.Rotate({0, dt * SpeedRotation, 0});
}

void SpinningPickup::OnTriggerEnter(Collider& other) {
    // The flag is set before counting, so a second contact during the flight adds nothing.
    if (IsPickedUp || !IsProcessing || !other.CompareTag(MainPrefsPlay::TAG_PLAYER)) return;
    IsPickedUp = true;
    if (GameManagerPlay* manager = gameManager.Get()) Count(*manager);
}

void CoinRotation::Start() {
    IsProcessing = true;
    SpeedRotation = SPEED_ROTATION;
}
Handle<GameObject> CoinRotation::Target() const {
    const GameManagerPlay* m = gameManager.Get();
    return m ? m->transformCoinTarget : Handle<GameObject>();
}
void CoinRotation::Count(GameManagerPlay& manager) {
    manager.UpdateTextCoins(1);
}

void StarRotation::Start() {
    IsProcessing = true;
    SpeedRotation = GetEngine().Module<Runtime>().random.Range(100.0f, 125.0f);
}
Handle<GameObject> StarRotation::Target() const {
    const GameManagerPlay* m = gameManager.Get();
    return m ? m->transformStarTarget : Handle<GameObject>();
}
void StarRotation::Count(GameManagerPlay& manager) {
    manager.UpdateTextStars(1);
}

// --- Star places ---

void BonusStarsGenerationPoints::Initialize() {
    Place(GetEngine().Module<Runtime>().random.Range(0, static_cast<int>(SCHEMES.size())));
}

void BonusStarsGenerationPoints::Place(int scheme) {
    // An index outside the table leaves the stars where they were built.
    if (scheme < 0 || scheme >= static_cast<int>(SCHEMES.size())) return;
    starSchemePosition = scheme;
    for (size_t i = 0; i < stars.size(); ++i) {
        GameObject* star = stars[i].Get();
        // Scheme 1 is {6, 1, 3}: star1 goes to p7, star2 to p2 and star3 to p4.
        const GameObject* point =
            points[static_cast<size_t>(SCHEMES[static_cast<size_t>(scheme)][i])].Get();
        if (star && point) star->GetTransform().SetPosition(point->GetTransform().Position());
    }
}

}  // namespace mb
