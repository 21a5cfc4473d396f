/*
 * Moves the cow by giving its navigation agent a destination to the left, right or straight ahead
 * and blending in the matching animation. Initialize starts a routine that holds the cow until the
 * main camera reaches its idle state and then sets IsControllerEnabled; before that, and while
 * IsGamePaused is set, Processing returns at once. Processing adds up DeltaTime, so it has to run
 * once per frame: it first raises the speed, then reads the pointer and arrow keys to choose a
 * destination.
 */
#include "walk/character_controller_play.h"

#include "platform/engine/engine.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"
#include "platform/engine/screen.h"

namespace mb {

void CharacterControllerPlay::Initialize() {
    IsGamePaused = false;
    IsControllerEnabled = false;
    screenCenter = static_cast<float>(GetEngine().Module<Screen>().width / 2);
    StartRoutine(IWaitMainCamera());
}

Routine CharacterControllerPlay::IWaitMainCamera() {
    StopCowAnimator();
    const Handle<Animator> camera = animatorMainCamera;
    // The condition holds a copy of the handle and looks it up at each test, so a camera that is
    // gone ends the wait instead of holding the cow for good.
    co_await WaitUntil([camera]() {
        const Animator* a = camera.Get();
        return a == nullptr || a->GetCurrentStateInfo(0).IsName(CAMERA_IDLE);
    });
    IsControllerEnabled = true;
    ResumeCowAnimator();
}

void CharacterControllerPlay::StopCowAnimator() {
    if (Animator* a = animatorCow.Get()) a->speed = 0;
    if (NavMeshAgent* a = agent.Get()) {
        a->isStopped = true;
        a->velocity = {};
    }
}

// The animation speed comes back with the next speed step, at most 0.3 s later.
void CharacterControllerPlay::ResumeCowAnimator() {
    if (NavMeshAgent* a = agent.Get()) a->isStopped = false;
}

void CharacterControllerPlay::PauseTheGame(bool pause) {
    if (IsControllerEnabled) IsGamePaused = pause;
    if (IsGamePaused)
        StopCowAnimator();
    else
        ResumeCowAnimator();
}

bool CharacterControllerPlay::IsEndPlayingAnimation() const {
    const Animator* a = animatorCow.Get();
    // normalizedTime counts clip lengths, so above 1 the clip has run through once; during a blend
    // the answer is false.
    return a != nullptr && a->GetCurrentStateInfo(0).normalizedTime > 1 && !a->IsInTransition(0);
}

void CharacterControllerPlay::PlayAnimation(Animator& animator, std::string_view animState) {
    if (animator.GetCurrentStateInfo(0).IsName(animState)) return;
    animator.CrossFade(animState, CROSS_FADE, 0, 0);
}

void CharacterControllerPlay::SpeedStep() {
    timerIdleCowSpeed += GetEngine().DeltaTime();
    if (timerIdleCowSpeed <= MAX_TIMER_TICK_SPEED) return;
    timerIdleCowSpeed = 0;
    // From 0, about 15 steps of 0.12 lead to 1.8, a little over 4.5 s of walking; a rounding
    // overshoot is cut back on the next tick.
    if (cowSpeed < MAX_COW_SPEED)
        cowSpeed += STEP_COW_SPEED;
    else
        cowSpeed = MAX_COW_SPEED;
    // Written at full speed too, since this is what restarts the animation after StopCowAnimator
    // has set its speed to 0.
    if (Animator* a = animatorCow.Get()) a->speed = cowSpeed;
    if (NavMeshAgent* a = agent.Get()) a->speed = cowSpeed * AGENT_MILTIPLY_SPEED;
}

void CharacterControllerPlay::SetDestination(const Handle<GameObject>& point) {
    NavMeshAgent* a = agent.Get();
    const GameObject* p = point.Get();
    if (a != nullptr && p != nullptr) a->SetDestination(p->GetTransform().Position());
}

// Heads for the side and turns the cow's animation that way once the current clip has played
// past `clipPassed` of its length.
void CharacterControllerPlay::Steer(bool right, float clipPassed) {
    SetDestination(right ? tranformRight : tranformLeft);
    Animator* a = animatorCow.Get();
    if (a == nullptr || a->IsInTransition(0)) return;
    if (a->GetCurrentStateInfo(0).normalizedTime > clipPassed)
        a->CrossFade(right ? RIGHT : LEFT, CROSS_FADE, 0, 0);
}

void CharacterControllerPlay::Processing() {
    if (IsGamePaused || !IsControllerEnabled) return;
    SpeedStep();

    const Input& input = GetEngine().Module<Input>();
    // On release the turn may cut in at 0.4 of the current clip, while a held pointer waits for a
    // full clip.
    if (input.PointerUp()) Steer(input.PointerPosition().x >= screenCenter, MIN_CLIP_TIME_PASSED);

    if (input.PointerHeld()) {
        // A press while an interface element is selected doesn't steer; the agent keeps the
        // destination it had.
        if (GetEngine().Module<EventSystem>().CurrentSelected() != nullptr) return;
        Steer(input.PointerPosition().x >= screenCenter, 1.0f);
        return;
    }
    // A held arrow is a finger held on that half of the screen.
    if (input.KeyHeld(KeyCode::Left) != input.KeyHeld(KeyCode::Right)) {
        Steer(input.KeyHeld(KeyCode::Right), 1.0f);
        return;
    }
    SetDestination(tranformUp);
    if (Animator* a = animatorCow.Get(); a && IsEndPlayingAnimation()) PlayAnimation(*a, UP);
}

}  // namespace mb
