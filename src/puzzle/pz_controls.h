// The puzzle's small controls: number fields, on/off pictures and button pairs, and a button with
// an active and an inactive look.
#pragma once

#include <string>
#include <vector>

#include "core/signal.h"
#include "platform/engine/canvas.h"

namespace mb {

// Shows a plain number.
class PZCTextNumber : public Component {
  public:
    int defaultValue = 0;
    Handle<Text> text;
    void Awake() override;
    int Number() const { return number_; }
    void SetNumber(int value);

  private:
    int number_ = 0;
};

// A number changed by up and down buttons; with a limit it stays in min..max and shows "n/max".
class PZUpDownNumber : public Component {
  public:
    bool hasLimit = false;
    int max = 1000;
    int min = 1;
    Handle<Text> text;
    Signal<int> onNumberChanged;

    int Number() const { return number_; }
    void SetNumber(int value);
    // The up and down buttons: a step by `value`.
    void OnChange(int value);

  private:
    int number_ = 1;
};

// A button showing one of two pictures; a press flips it.
class PZTButton : public Component {
  public:
    bool isOn = true;
    Handle<GameObject> on;
    Handle<GameObject> off;
    Signal<bool> onToggled;
    void Start() override { UpdateButton(); }
    void OnButtonClick();
    void SetOn(bool value);

  private:
    void UpdateButton();
};

// Two buttons of which the one for the current state shows.
class PZToggleButton : public Component {
  public:
    Handle<GameObject> on;
    Handle<GameObject> off;
    bool isOn = false;
    void Toggle();
};

// A button that can look active (and react) or inactive.
class PZCButton : public Component {
  public:
    std::vector<Handle<Image>> images;
    std::vector<Color> activeSprites;    // the colour each image takes while active
    std::vector<Color> inactiveSprites;  // and while inactive
    Color activeTextColor{0, 0, 0, 0};
    Color inActiveTextColor{0, 0, 0, 0};
    Handle<Button> button;
    Handle<Text> buttonText;
    bool isActive = true;
    void SetActiveSprite(bool active);
    void SetText(const std::string& value);
};

}  // namespace mb
