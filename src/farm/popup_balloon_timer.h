// The "Ready in" balloon over a growing plant: counts the plot's time left down for a few
// seconds on its own, then closes and goes.
#pragma once

#include <string>

#include "platform/engine/animator.h"
#include "platform/engine/appearance.h"
#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class PlantPlace;

// The balloon's text, drawn as a label on the farm's canvas that stays over the balloon while it
// stands open; the label goes with the balloon.
class BalloonText : public Component {
  public:
    static constexpr std::string_view CANVAS = "Canvas_Farm";
    std::string text;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    Handle<GameObject> label_;
    Handle<Text> labelText_;
};

class PopupBalloonTimer : public Component {
  public:
    Handle<Animator> animatorPopupBalloon;
    Handle<MeshRenderer> rendererIconPopupBalloon;
    Handle<BalloonText> textTimer;
    int SecondsPassed = 0;
    float timer = 0;
    bool isTimerStarted = false;

    void ShowPlantTimer(PlantPlace& plantPlace);
    void SetPlantIcon(const PlantPlace& plantPlace);
    void Update() override;

    // The text for `seconds` left.
    static std::string TextFor(int seconds);

  private:
    Routine IShowPlantTimer();
};

}  // namespace mb
