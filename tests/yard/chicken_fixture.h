// The real main scene with the yard chicken bought: the chicken is picked up, dragged and let go
// through the input queue and the ray cast, and walks by frames.
#pragma once

#include <string>
#include <string_view>

#include "core/main_prefs.h"
#include "cow/cow_controller.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/screen.h"
#include "yard/chicken_content.h"
#include "yard/mainscene_fixture.h"
#include "yard/touch_chicken.h"

namespace mb {

class ChickenTest : public MainSceneTest {
  protected:
    static constexpr std::string_view PICK_UP_SOUND = "chicken_hit";
    static constexpr std::string_view LANDING_SOUND = "chicken_hit_ground";

    ChickenTest() {
        // The rating prompt has been answered, so nothing covers the yard.
        Store().SetInt(MainPrefs::PREF_RATE, 2);
        Store().SetInt(MainPrefs::PREF_CHICKEN, 1);
    }

    // The start sequence and one frame of the per-frame steps.
    void StartScene() {
        MainSceneTest::StartScene();
        Frames(1);
    }

    TouchChicken& Chicken() { return *Root().touchChicken; }
    Transform& ChickenTransform() { return Chicken().GetTransform(); }
    // The chicken's place along its line (its parent's z).
    float LineZ() { return ChickenTransform().LocalPosition().z; }
    bool Shown() { return Chicken().GetGameObject().ActiveInHierarchy(); }
    std::string StateOf(const Handle<Animator>& animator) {
        const Animator* a = animator.Get();
        return a ? a->GetCurrentStateInfo(0).name : "<none>";
    }
    std::string ChickenState() { return StateOf(Chicken().animatorChicken); }
    std::string ShadowState() { return StateOf(Chicken().animatorChickenShadow); }

    int Played(std::string_view clip) {
        int n = 0;
        for (const PlayedSound& p : engine.Module<AudioSystem>().History()) n += p.clip == clip;
        return n;
    }

    // A screen point as fractions of the width and the height (from the bottom).
    Vec2 ScreenAt(float x, float y) {
        const Screen& s = engine.Module<Screen>();
        return {x * static_cast<float>(s.width), y * static_cast<float>(s.height)};
    }
    // Where the finger holds the chicken, as the camera sees it.
    Vec2 HeldPointOnScreen() {
        const Vec3 held =
            ChickenTransform().Position() + Vec3{0, TouchChicken::CHICKEN_HOLD_DROP, 0};
        const Vec3 s = Camera::Main(engine)->WorldToScreenPoint(held);
        return {s.x, s.y};
    }

    void PointerDown(Vec2 p) {
        In().QueuePointerDown(p);
        Frames(1);
    }
    void PointerMove(Vec2 p) {
        In().QueuePointerMove(p);
        Frames(1);
    }
    void PointerUp(Vec2 p) {
        In().QueuePointerUp(p);
        Frames(1);
    }
    void PickUpChicken() { PointerDown(TapPoint(MainPrefs::TOUCH_CHICKEN)); }
    // Picks the chicken up, carries it to `to` and lets it go there.
    void DragChickenTo(Vec2 to) {
        PickUpChicken();
        PointerMove(to);
        PointerUp(to);
    }
    bool UntilLanded(double maxSeconds = 3) {
        return RunUntil([this] { return !Chicken().isWaitingToHitTheTerrain; }, maxSeconds);
    }
    bool UntilState(std::string_view state, double maxSeconds) {
        return RunUntil([this, state] { return ChickenState() == state; }, maxSeconds);
    }
};

}  // namespace mb
