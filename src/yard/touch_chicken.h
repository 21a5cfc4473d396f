// The chicken that walks in the yard once chickens are bought: it pecks, takes a short step along
// its line, pecks again and turns about at the end colliders. The player can pick it up and drag
// it over the screen; let go, it falls, clucks as it lands and walks on. It sits on the chicken's
// body; whether it is shown at all is the cow's call (CowController::EnableChicken).
#pragma once

#include <string_view>

#include "platform/engine/animator.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/physics.h"
#include "platform/engine/routine.h"

namespace mb {

class Main;

class TouchChicken : public Component {
  public:
    static constexpr float SCREEN_WIDTH_2_PERCENT = 0.88f;
    // The drag area's bottom edge is the complement of the first (20 % up), its top the second.
    static constexpr float SCREEN_HEIGHT_1_PERCENT = 0.8f;
    static constexpr float SCREEN_HEIGHT_2_PERCENT = 0.75f;
    static constexpr float CHICKEN_WALKING_SPEED = 2.0f;
    static constexpr float CHICKEN_LERP_DURATION = 60.0f;
    static constexpr float CHICKEN_MAX_STEP_Z = 0.9f;
    static constexpr float CHICKEN_STEP_DONE_DISTANCE = 0.08f;
    static constexpr float CHICKEN_LERP_DURATION_ROT = 60.0f;
    static constexpr float CHICKEN_LERP_MAX_ANGLE = 180.0f;
    static constexpr float CHICKEN_LERP_MAX_ANGLE_COMPARE = 179.0f;
    static constexpr float CHICKEN_LERP_MIN_ANGLE = 0.0f;
    static constexpr float CHICKEN_LERP_MIN_ANGLE_COMPARE = 1.0f;
    static constexpr float CHICKEN_EAT_SECONDS = 3.0f;
    // The finger holds the chicken by its back: the body hangs this far below the pointer.
    static constexpr float CHICKEN_HOLD_DROP = 0.5f;
    // Where the drag plane runs under the meadow, the held chicken stays this far above the
    // ground its line stands on (its parent's height), so a release always ends in a landing.
    static constexpr float CHICKEN_HOLD_ABOVE_GROUND = 0.1f;
    static constexpr float CROSS_FADE_TIME = 0.1f;
    static constexpr std::string_view EAT = "Eat";
    static constexpr std::string_view WALK = "Walk";
    static constexpr std::string_view FADE_IN = "Fade_In";
    static constexpr std::string_view FADE_OUT = "Fade_Out";

    // Set by the scene.
    Handle<Rigidbody> rigidbodyChicken;
    Handle<Animator> animatorChicken;
    Handle<Animator> animatorChickenShadow;
    float mouseX = 0, mouseY = 0;
    float minMouseX = 0, maxMouseX = 0, minMouseY = 0, maxMouseY = 0;
    bool isChickenClicked = false;
    bool isWaitingToHitTheTerrain = false;
    Main* main = nullptr;
    RoutineHandle numeratorChickenMove;
    bool isChickenLeftDir = true;  // steps towards local +z; false towards -z
    bool isInChickenRotation = false;

    // The drag area is taken from the screen size now and kept.
    void Initialize(Main& main);
    // Pick-up, drag and release, after the cow's step.
    void Processing();

    void StartChickenEnum();
    void StopChickenEnum();
    void HitTheGroundAudio();

    void OnCollisionEnter(const Collision& collision) override;
    // The end colliders are triggers, so walking into one never pushes the chicken.
    void OnTriggerEnter(Collider& other) override;
    void OnDisable() override;

  private:
    void OnTouched(std::string_view name);
    bool IsChickenUnder(Vec2 screenPoint) const;
    void PickUp(Vec2 screenPoint);
    void MoveToPointer(Vec2 screenPoint);
    void StartChickenRotation(float angle);
    void PlayChicken(std::string_view state);
    void PlayShadow(std::string_view state);

    Routine IChickenMove();
    Routine IChickenRotation(float angle);

    Vec3 rotationDestination_;
};

}  // namespace mb
