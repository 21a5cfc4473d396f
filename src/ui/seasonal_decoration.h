// Small decorations of the scenes: the seasonal toggles (falling snow, a Christmas clock on the
// canvas) bound straight to their buttons, a slowly turning ray graphic, an object that removes
// itself after a delay, and the fitting of interface panels into the screen's safe area.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

// Snow and clock are not saved: every scene load starts with the scene's own defaults. Put it
// on an object that stays active, or the snow button's cool-down would never end.
class ChristmasManager : public Component {
  public:
    // After snow is switched on, the button rests this long before it answers again.
    static constexpr float DISABLED_TIME = 3.0f;

    Handle<GameObject> snowObj;
    Handle<Image> imageIconSnow;
    Handle<RawImage> imageStatusSnow;
    Handle<RectTransform> transformChristmasClock;
    Handle<RawImage> imageStatusClock;
    std::shared_ptr<Texture> textureOn;
    std::shared_ptr<Texture> textureOff;
    Color colorSnowButtonEnabled{1, 1, 1, 1};
    Color colorSnowButtonDisabled{0.6f, 0.6f, 0.6f, 1};
    Vec2 anchoredPositionClockFirst;  // home, taken at Initialize
    Vec2 anchoredPositionClock;       // raised
    bool isStartSnowDisabled = false;

    void Initialize();
    void ShowChristmasClock();
    void ClockPositionUp();
    void ClockPositionDown();
    void StartSnow();

  private:
    Routine IEnableSnowButton();
    void ShowStatus(const Handle<RawImage>& status, bool on);
};

// Turns its object about its forward axis, `speed` degrees a second (counter-clockwise when
// `left`).
class RaysRotation : public Component {
  public:
    float speed = 1.5f;
    bool left = false;

    void Update() override;
};

// Destroys its own object `time` seconds after the object starts.
class DestroyObj : public Component {
  public:
    float time = 1.0f;

    void Start() override;

  private:
    Routine IDestroy();
};

// Keeps `panels` inside the screen's safe area: whenever the safe area differs from the one last
// applied, each panel's anchors are set to the safe area as fractions of the screen.
class SetCanvasBounds : public Component {
  public:
    std::vector<Handle<RectTransform>> panels;

    void Update() override;
    // The safe area applied last; all zero until the first fit.
    Rect LastSafeArea() const { return lastSafeArea_; }

  private:
    Rect lastSafeArea_{0, 0, 0, 0};
};

}  // namespace mb
