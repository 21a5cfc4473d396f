// The walker: the cow walks by itself through the navigation agent towards one of three steering
// points ahead of it; a touch on the left or right half of the screen steers that way. It stands
// still until the camera's intro reaches "Idle", and while the game is paused.
#pragma once

#include <string_view>

#include "platform/engine/animator.h"
#include "platform/engine/handle.h"
#include "platform/engine/navigation.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class CharacterControllerPlay : public Component {
  public:
    static constexpr std::string_view UP = "Up";
    static constexpr std::string_view LEFT = "Left";
    static constexpr std::string_view RIGHT = "Right";
    static constexpr std::string_view CAMERA_IDLE = "Idle";
    static constexpr float MIN_CLIP_TIME_PASSED = 0.4f;
    static constexpr float MAX_COW_SPEED = 1.8f;
    static constexpr float STEP_COW_SPEED = 0.12f;
    static constexpr float AGENT_MILTIPLY_SPEED = 3.5f;
    static constexpr float MAX_TIMER_TICK_SPEED = 0.3f;
    static constexpr float CROSS_FADE = 0.1f;

    // Set by the scene builder.
    Handle<Animator> animatorMainCamera;
    Handle<Animator> animatorCow;
    Handle<NavMeshAgent> agent;
    Handle<GameObject> tranformUp;
    Handle<GameObject> tranformLeft;
    Handle<GameObject> tranformRight;

    bool IsGamePaused = false;
    bool IsControllerEnabled = false;
    float screenCenter = 0;
    float timerIdleCowSpeed = 0;
    float cowSpeed = 0;

    void Initialize();
    void Processing();
    void PauseTheGame(bool pause);
    void StopCowAnimator();
    void ResumeCowAnimator();
    bool IsEndPlayingAnimation() const;
    static void PlayAnimation(Animator& animator, std::string_view animState);

  private:
    Routine IWaitMainCamera();
    void SpeedStep();
    void Steer(bool right, float clipPassed);
    void SetDestination(const Handle<GameObject>& point);
};

}  // namespace mb
