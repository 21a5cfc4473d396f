/*
 * Runs a chicken's resting loop, egg clock and taps. Enabling it starts the loop and compares the
 * stored date with the manager's clock to decide whether eggs are due. Lowering the chicken hands
 * its eggs to pick-up routines, which report each one to the manager, and stamps a new date in
 * memory that SavePrefs later stores. IsChickenEggsGenerated blocks a second lot until the first
 * is taken.
 */
#include "coop/chicken_in_nest_animations.h"

#include <algorithm>

#include "coop/audio_manager_coop.h"
#include "coop/game_manager_coop.h"
#include "coop/main_coop.h"
#include "coop/main_prefs_coop.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"

namespace mb {

namespace {

using P = MainPrefsCoop;

// A missing manager, root or player gives null, and the callers then stay silent.
AudioManagerCoop* AudioOf(const Handle<GameManagerCoop>& manager) {
    const GameManagerCoop* m = manager.Get();
    const MainCoop* root = m ? m->GetMain() : nullptr;
    return root ? root->audioManager.Get() : nullptr;
}

}  // namespace

void ChickenInNestAnimations::OnEnable() {
    // The number forms part of the settings key, so it must be set before CheckForNewEgg.
    chickenNumber = GetId();
    Random& random = GetEngine().Module<Runtime>().random;
    if (Animator* body = animatorChicken.Get()) body->speed = random.Range(minSpeed, maxSpeed);
    StartRoutine(IChickenIdle());
    CheckForNewEgg();
}

int ChickenInNestAnimations::GetId() const {
    return GameManagerCoop::GetId(GetGameObject().Name());
}

// --- Resting on the nest ---

std::string_view ChickenInNestAnimations::LaysStateFor(int draw) const {
    // With the default indices a draw of 1 picks LAYS_2, 8 picks LAYS_1 and anything else LAYS_0.
    if (draw == indexLays2) return P::ANIMATION_LAYS_2;
    if (draw == indexLays1) return P::ANIMATION_LAYS_1;
    return P::ANIMATION_LAYS_0;
}

Routine ChickenInNestAnimations::IChickenIdle() {
    for (;;) {
        const int draw = GetEngine().Module<Runtime>().random.Range(minRandom, maxRandom);
        Animator* body = animatorChicken.Get();
        if (body == nullptr) co_return;
        body->CrossFade(LaysStateFor(draw), crossFadeTransitionDuration);
        // The fade needs a frame to begin; otherwise the end test could read the previous, already
        // finished state and pass at once.
        co_await NextFrame();
        co_await WaitUntil([self = Handle<ChickenInNestAnimations>(this)]() {
            const ChickenInNestAnimations* c = self.Get();
            return c == nullptr || c->IsEndPlayingAnimation();
        });
    }
}

bool ChickenInNestAnimations::IsEndPlayingAnimation() const {
    const Animator* body = animatorChicken.Get();
    // Without an animator the wait ends, and the idle loop then stops by itself.
    if (body == nullptr) return true;
    return body->GetCurrentStateInfo(0).normalizedTime > 1 && !body->IsInTransition(0);
}

// --- Laying ---

// A date that cannot be read lays nothing and stays as it is until the chicken is next lowered.
// A date ahead of now (the clock was set back) would otherwise lay a lot at every check: the
// chicken's hour starts now instead, so setting the clock back never pays eggs early.
void ChickenInNestAnimations::CheckForNewEgg() {
    const GameManagerCoop* manager = gameManager.Get();
    if (manager == nullptr) return;
    const DateTime now = manager->Now();
    const std::string key = std::string(P::PREF_LAST_TAKEN_EGG_) + std::to_string(chickenNumber);
    // Without a stored date the default is now, so a new chicken has zero hours behind it and lays
    // nothing yet.
    LastTakenEggDate = GetEngine().Module<Prefs>().GetString(key, FormatDateText(now));
    const std::optional<DateTime> taken = ParseDateText(LastTakenEggDate);
    if (!taken) {
        Log("coop: chicken {} has an unreadable egg date '{}'", chickenNumber, LastTakenEggDate);
        return;
    }
    const double hours = GameManagerCoop::SpanTheDateTime(*taken, now).TotalHours();
    if (hours < 0) {
        Log("coop: chicken {} has an egg date ahead of now; its hour starts now", chickenNumber);
        LastTakenEggDate = FormatDateText(now);
        GetEngine().Module<Prefs>().SetString(key, LastTakenEggDate);
        return;
    }
    // Exactly one hour is not enough, and a longer absence still brings a single lot.
    if (IsChickenEggsGenerated || hours <= 1) return;
    const int lot = GetEngine().Module<Runtime>().random.Range(1, 3);
    egg1Obj = PlaceEgg(manager->egg1Template);
    if (lot == 2) egg2Obj = PlaceEgg(manager->egg2Template);
    IsChickenEggsGenerated = true;
}

GameObject* ChickenInNestAnimations::PlaceEgg(const std::string& templateName) {
    GameObject* nest = transformNest.Get();
    if (nest == nullptr) return nullptr;
    return GetEngine().Instantiate(templateName, &nest->GetTransform());
}

// --- Taps ---

void ChickenInNestAnimations::ClickOverChicken() {
    if (AudioManagerCoop* audio = AudioOf(gameManager)) audio->Play(audio->audiosChicken);
    Animator* rise = animatorChickenUpDown.Get();
    if (IsChickenUp) {
        if (rise) rise->CrossFade(P::ANIMATION_CHICKEN_DOWN, UP_DOWN_FADE);
        IsChickenUp = false;
        TakeTheEgg();
    } else {
        if (rise) rise->CrossFade(P::ANIMATION_CHICKEN_UP, UP_DOWN_FADE);
        IsChickenUp = true;
    }
}

void ChickenInNestAnimations::TakeTheEgg() {
    // This runs at each lowering, so the hour restarts even if no eggs were lying there.
    if (const GameManagerCoop* manager = gameManager.Get())
        LastTakenEggDate = FormatDateText(manager->Now());
    // Each routine gets its own copy of the handle, so the members can be cleared right away for
    // the next lot.
    if (egg1Obj.Alive()) StartRoutine(IPickTheEgg(egg1Obj, 0));
    if (egg2Obj.Alive()) StartRoutine(IPickTheEgg(egg2Obj, SECOND_EGG_DELAY));
    egg1Obj = {};
    egg2Obj = {};
    IsChickenEggsGenerated = false;
}

Routine ChickenInNestAnimations::IPickTheEgg(Handle<GameObject> egg, float delay) {
    co_await WaitSeconds(delay);
    if (AudioManagerCoop* audio = AudioOf(gameManager)) audio->Play(audio->audioTakeTheEgg);
    for (;;) {
        GameObject* object = egg.Get();
        GameManagerCoop* manager = gameManager.Get();
        if (object == nullptr || manager == nullptr) co_return;
        Transform& t = object->GetTransform();
        // Size ends the flight, not arrival, and the egg is counted only now. Without a target it
        // shrinks where it lies and still counts.
        if (t.LocalScale().x <= MIN_SCALE_VALUE) {
            manager->IncreaseEggs();
            GetEngine().Destroy(*object);
            co_return;
        }
        const float dt = GetEngine().DeltaTime();
        if (const GameObject* target = manager->transformEggTarget.Get()) {
            const Vec3 from = t.Position();
            const Vec3 to = target->GetTransform().Position();
            const float distance = Distance(from, to);
            const float step = SPEED_POSITION * dt;
            // Landing on the target when a step would reach it prevents overshooting and a
            // division by zero distance.
            t.SetPosition(distance <= step ? to : Lerp(from, to, step / distance));
        }
        // The clamp stops a long frame from turning the scale negative: 0.5 s * 3.5 = 1.75 becomes
        // 1. Shrinking tenfold takes about two thirds of a second.
        t.SetLocalScale(Lerp(t.LocalScale(), Vec3{}, std::clamp(dt * SPEED_SCALE, 0.0f, 1.0f)));
        co_await NextFrame();
    }
}

void ChickenInNestAnimations::SavePrefs() {
    // No date has been loaded or stamped yet, so the stored one is left untouched.
    if (LastTakenEggDate.empty()) return;
    GetEngine().Module<Prefs>().SetString(
        std::string(P::PREF_LAST_TAKEN_EGG_) + std::to_string(chickenNumber), LastTakenEggDate);
}

}  // namespace mb
