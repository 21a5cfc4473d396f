/*
 * Keeps the puzzle's small controls in step with the texts, colours and pictures they drive. The
 * state is stored first and the views follow through Handles, where an unset one is skipped; the
 * up/down number and the two-picture button then tell their listeners.
 */
#include "puzzle/pz_controls.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "puzzle/pz_sound.h"

namespace mb {

void PZCTextNumber::Awake() {
    SetNumber(defaultValue);
}

void PZCTextNumber::SetNumber(int value) {
    number_ = value;
    if (Text* t = text.Get()) t->text = std::to_string(value);
}

// Takes the value as given: only OnChange() applies the limits. The signal goes out even if the
// number is the same.
void PZUpDownNumber::SetNumber(int value) {
    number_ = value;
    if (Text* t = text.Get())
        t->text = hasLimit ? fmt::format("{}/{}", value, max) : std::to_string(value);
    onNumberChanged.Emit(value);
}

void PZUpDownNumber::OnChange(int value) {
    PZSound::Play(GetEngine(), PZSoundKind::Button);
    // A max of 0 turns the steps off, even without a limit; the click is still heard.
    if (max == 0) return;
    // Added in 64 bits so a large step cannot overflow. With 1..10, number 9 and step 5, wanted is
    // 14 and next is 10. A max below min counts as min, because std::clamp needs an ordered range.
    const long long wanted = static_cast<long long>(number_) + value;
    const long long next = hasLimit ? std::clamp<long long>(wanted, min, std::max(min, max))
                                    : std::max<long long>(wanted, min);
    SetNumber(static_cast<int>(std::clamp<long long>(next, INT32_MIN, INT32_MAX)));
}

void PZTButton::OnButtonClick() {
    PZSound::Play(GetEngine(), PZSoundKind::Button);
    SetOn(!isOn);
}

void PZTButton::SetOn(bool value) {
    const bool changed = value != isOn;
    isOn = value;
    UpdateButton();
    // Only a real change is announced, so a listener may set the same value again without a loop.
    if (changed) onToggled.Emit(isOn);
}

void PZTButton::UpdateButton() {
    if (GameObject* o = on.Get()) o->SetActive(isOn);
    if (GameObject* o = off.Get()) o->SetActive(!isOn);
}

void PZToggleButton::Toggle() {
    isOn = !isOn;
    if (GameObject* o = on.Get()) o->SetActive(isOn);
    if (GameObject* o = off.Get()) o->SetActive(!isOn);
}

void PZCButton::SetActiveSprite(bool active) {
    isActive = active;
    if (Button* b = button.Get()) b->interactable = active;
    // A colour pair left at transparent black means "leave the text alone".
    const bool coloured =
        activeTextColor != Color{0, 0, 0, 0} && inActiveTextColor != Color{0, 0, 0, 0};
    if (Text* t = buttonText.Get(); t && coloured)
        t->color = active ? activeTextColor : inActiveTextColor;
    const std::vector<Color>& looks = active ? activeSprites : inactiveSprites;
    // Stops at the shorter list, so an image without a colour of its own keeps its look.
    for (size_t i = 0; i < images.size() && i < looks.size(); ++i)
        if (Image* image = images[i].Get()) image->color = looks[i];
}

void PZCButton::SetText(const std::string& value) {
    if (Text* t = buttonText.Get()) t->text = value;
}

}  // namespace mb
