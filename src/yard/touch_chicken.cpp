/*
 * Moves a chicken in three ways: a peck-and-step routine that restarts itself, a turn that eases
 * to the other heading, and a drag that follows the pointer. Initialize must run before
 * Processing, because the drag clamps to limits taken there. A press on the chicken makes its body
 * kinematic and stops the stepping; a release gives it back to physics, and the contact with the
 * terrain plays the landing sound and starts the stepping again. The end colliders set
 * isChickenLeftDir, which the next step reads, and ask for a turn.
 */
#include "yard/touch_chicken.h"

#include <algorithm>
#include <cmath>

#include "core/character_audio_manager.h"
#include "core/main_prefs.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"
#include "platform/engine/screen.h"
#include "yard/main.h"

namespace mb {

namespace {

constexpr float TAP_RAY_DISTANCE = 1000.0f;

// fmod keeps the sign of its input, so -90 stays -90 until 360 is added and gives 270. The turn
// compares its angle with 179 and 1 and needs a start that is not negative.
Vec3 NonNegative(Vec3 degrees) {
    auto wrap = [](float d) {
        const float r = std::fmod(d, 360.0f);
        return r < 0 ? r + 360.0f : r;
    };
    return {wrap(degrees.x), wrap(degrees.y), wrap(degrees.z)};
}

}  // namespace

// --- Start and per-frame step ---

void TouchChicken::Initialize(Main& root) {
    main = &root;
    const Screen& screen = GetEngine().Module<Screen>();
    const auto w = static_cast<float>(screen.width);
    const auto h = static_cast<float>(screen.height);
    // Each limit is a share of the screen: at 1000 by 2000 pixels the pointer is held to x 120 to
    // 880 and y 400 to 1500. No lower limit may pass its upper one, as std::clamp in MoveToPointer
    // requires.
    maxMouseX = SCREEN_WIDTH_2_PERCENT * w;
    minMouseX = w - SCREEN_WIDTH_2_PERCENT * w;
    minMouseY = h - SCREEN_HEIGHT_1_PERCENT * h;
    maxMouseY = SCREEN_HEIGHT_2_PERCENT * h;
    isChickenLeftDir = true;
}

void TouchChicken::Processing() {
    Engine& engine = GetEngine();
    const Input& input = engine.Module<Input>();
    if (input.PointerDownForWorld()) {
        // A focused control (the name field being edited) keeps the press for itself.
        if (engine.Module<EventSystem>().CurrentSelected() != nullptr) return;
        if (IsChickenUnder(input.PointerDownPosition())) PickUp(input.PointerDownPosition());
    }
    Rigidbody* body = rigidbodyChicken.Get();
    // This branch runs on frames without a held pointer, so the body goes back to physics even if
    // no drag took place; only the shadow's fade needs one.
    if (!input.PointerHeld()) {
        if (isChickenClicked) PlayShadow(FADE_IN);
        isChickenClicked = false;
        if (body) body->isKinematic = false;
    } else if (isChickenClicked) {
        MoveToPointer(input.PointerPosition());
    }
}

bool TouchChicken::IsChickenUnder(Vec2 screenPoint) const {
    Engine& engine = GetEngine();
    const Camera* camera = Camera::Main(engine);
    if (camera == nullptr) return false;
    RaycastHit hit;
    return Physics::Raycast(engine, camera->ScreenPointToRay(screenPoint), TAP_RAY_DISTANCE, hit) &&
           hit.collider && hit.collider->GetGameObject().Name() == MainPrefs::TOUCH_CHICKEN;
}

// The waiting flag lets the landing sound play once per pick-up, as HitTheGroundAudio clears it.
// The stepping stops here because it would go on writing the position that the drag sets.
void TouchChicken::PickUp(Vec2 screenPoint) {
    isChickenClicked = true;
    isWaitingToHitTheTerrain = true;
    if (Rigidbody* body = rigidbodyChicken.Get()) {
        body->isKinematic = true;
        body->velocity = {};  // let go, it falls from rest
    }
    PlayChicken(WALK);
    StopChickenEnum();
    PlayShadow(FADE_OUT);
    if (main && main->audioManager) main->audioManager->Play(main->audioManager->audioChicken);
    // Lifted at once, so a press let go within the same frame still ends in a fall and a landing.
    MoveToPointer(screenPoint);
}

void TouchChicken::MoveToPointer(Vec2 screenPoint) {
    const Camera* camera = Camera::Main(GetEngine());
    Rigidbody* body = rigidbodyChicken.Get();
    if (camera == nullptr || body == nullptr) return;
    mouseX = std::clamp(screenPoint.x, minMouseX, maxMouseX);
    mouseY = std::clamp(screenPoint.y, minMouseY, maxMouseY);
    // The depth reaches from the camera to z = 0: the yard's camera at z = -7.6 gives 7.6.
    const float depth = -camera->GetTransform().Position().z;
    Vec3 point =
        camera->ScreenToWorldPoint({mouseX, mouseY, depth}) - Vec3{0, CHICKEN_HOLD_DROP, 0};
    const Transform* line = GetTransform().Parent();
    const float ground = (line ? line->Position().y : 0.0f) + CHICKEN_HOLD_ABOVE_GROUND;
    point.y = std::max(point.y, ground);
    body->GetTransform().SetPosition(point);
}

// --- Contacts ---

void TouchChicken::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject) OnTouched(collision.gameObject->Name());
}

void TouchChicken::OnTriggerEnter(Collider& other) {
    OnTouched(other.GetGameObject().Name());
}

void TouchChicken::OnTouched(std::string_view name) {
    if (name == MainPrefs::TERRAIN) {
        HitTheGroundAudio();
        StartChickenEnum();
    } else if (name == MainPrefs::COLLIDER_CHICKEN_LEFT) {
        // The direction changes at once, even if the turn is refused because another is running.
        isChickenLeftDir = false;
        StartChickenRotation(CHICKEN_LERP_MAX_ANGLE);
    } else if (name == MainPrefs::COLLIDER_CHICKEN_RIGHT) {
        isChickenLeftDir = true;
        StartChickenRotation(CHICKEN_LERP_MIN_ANGLE);
    }
}

void TouchChicken::HitTheGroundAudio() {
    if (!isWaitingToHitTheTerrain) return;
    if (main && main->audioManager)
        main->audioManager->Play(main->audioManager->audioChickenHitTheGround);
    isWaitingToHitTheTerrain = false;
}

// Hidden mid-turn (a milking began), the dropped turn would block every later one and leave the
// chicken askew: it ends where it was going.
void TouchChicken::OnDisable() {
    if (!isInChickenRotation) return;
    GetTransform().SetLocalEulerAngles(rotationDestination_);
    isInChickenRotation = false;
}

// --- Peck and walk ---

void TouchChicken::StartChickenEnum() {
    numeratorChickenMove = StartRoutine(IChickenMove());
}

void TouchChicken::StopChickenEnum() {
    StopRoutine(numeratorChickenMove);
}

Routine TouchChicken::IChickenMove() {
    PlayChicken(EAT);
    co_await WaitSeconds(CHICKEN_EAT_SECONDS);
    PlayChicken(WALK);
    Transform& chicken = GetTransform();
    Vec3 current = chicken.LocalPosition();
    // The direction is taken now: a turn during the step leaves this step's end where it was.
    const Vec3 destination =
        current + Vec3{0, 0, isChickenLeftDir ? CHICKEN_MAX_STEP_Z : -CHICKEN_MAX_STEP_Z};
    float elapsed = 0;
    while (true) {
        // t is a share of the way still left, not of the whole step, and grows from 0 with time.
        // At 60 frames a second the 0.9 step is down to its last 0.08 in about a second and a
        // half; that rest is left out.
        const float t = std::min(1.0f, std::max(0.0f, elapsed / CHICKEN_LERP_DURATION));
        current = current + (destination - current) * t;
        elapsed += CHICKEN_WALKING_SPEED * GetEngine().DeltaTime();
        chicken.SetLocalPosition(current);
        if ((destination - current).Length() < CHICKEN_STEP_DONE_DISTANCE) break;
        co_await NextFrame{};
    }
    chicken.SetLocalPosition(current);
    // The restart renews the stored handle, so StopChickenEnum reaches the step now running.
    StartChickenEnum();
}

// --- Turning about ---

void TouchChicken::StartChickenRotation(float angle) {
    if (isInChickenRotation) return;
    StartRoutine(IChickenRotation(angle));
}

Routine TouchChicken::IChickenRotation(float angle) {
    isInChickenRotation = true;
    Transform& chicken = GetTransform();
    Vec3 current = NonNegative(chicken.LocalEulerAngles());
    // Kept in a member so OnDisable can finish the turn; x and z stay as they were.
    rotationDestination_ = {current.x, angle, current.z};
    const bool towardsMax = angle == CHICKEN_LERP_MAX_ANGLE;
    float elapsed = 0;
    while (true) {
        const float t = std::min(1.0f, std::max(0.0f, elapsed / CHICKEN_LERP_DURATION_ROT));
        current = current + (rotationDestination_ - current) * t;
        elapsed += GetEngine().DeltaTime();
        chicken.SetLocalEulerAngles(current);
        // The easing nears its goal without quite reaching it, so the last degree counts as
        // arrival and the exact angle is then set. A half turn takes a little over three seconds
        // at 60 frames a second.
        const bool arrived = towardsMax ? current.y >= CHICKEN_LERP_MAX_ANGLE_COMPARE
                                        : current.y < CHICKEN_LERP_MIN_ANGLE_COMPARE;
        if (arrived) chicken.SetLocalEulerAngles(rotationDestination_);
        co_await NextFrame{};
        if (arrived) break;
    }
    isInChickenRotation = false;
}

// --- Animations ---

void TouchChicken::PlayChicken(std::string_view state) {
    if (Animator* chicken = animatorChicken.Get())
        chicken->CrossFadeInFixedTime(state, CROSS_FADE_TIME);
}

void TouchChicken::PlayShadow(std::string_view state) {
    if (Animator* shadow = animatorChickenShadow.Get())
        shadow->CrossFadeInFixedTime(state, CROSS_FADE_TIME);
}

}  // namespace mb
