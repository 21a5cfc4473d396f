// The About form's settings: sound on or off, the display choices (text size, reduce motion) and
// two links, the author's social page and the publisher's other apps in this build's store. The
// sound switch is the record's AudioAppStopped; it reaches the effects, the ambience and the hint
// at once and is stored with the record's next save, as the display choices are.
#pragma once

#include <string_view>

#include "core/main_prefs.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "ui/form_controller.h"

namespace mb {

class CharacterAudioManager;
class FormsManager;
class Hint;
class PetRecord;

class SettingsManager : public Component, public FormController {
  public:
    static constexpr std::string_view TEXT_SOUND_OFF = "Sound Off";
    static constexpr std::string_view TEXT_SOUND_ON = "Sound On";
    // The toggle's name says what a press does; the dispatcher picks the row by it.
    static constexpr std::string_view BUTTON_SOUND_ON = "Button_Sound_On";    // press: sound off
    static constexpr std::string_view BUTTON_SOUND_OFF = "Button_Sound_Off";  // press: sound on
    static constexpr std::string_view STATE_ALPHA = MainPrefs::ANIMATION_ALPHA;

    // About form slots: text 0 the toggle's label (1 and 2 the display choices' labels), raw
    // image 0 the picture shown while sound is on, button 0 the toggle.
    static constexpr size_t TEXT_SOUND = 0;
    static constexpr size_t TEXT_TEXT_SIZE = 1;
    static constexpr size_t TEXT_REDUCE_MOTION = 2;
    static constexpr size_t RAW_IMAGE_SOUND = 0;
    static constexpr size_t BUTTON_SOUND = 0;

    // The label's colours: red offers to switch off, green to switch on.
    Color colorRed = Color::Rgb(236, 84, 84);
    Color colorGreen = Color::Rgb(76, 176, 80);
    // Set by Initialize: the record holds the setting, the sound player and the hint obey it,
    // the forms manager has the About form.
    PetRecord* record = nullptr;
    CharacterAudioManager* audioManager = nullptr;
    Hint* hint = nullptr;
    FormsManager* formsManager = nullptr;

    // Main scene start: the loaded sound setting takes effect.
    void Initialize(PetRecord& record, CharacterAudioManager& audio, Hint& hint,
                    FormsManager& forms);
    // Shows the setting in the open About form and applies it.
    void UpdateFormAbout();
    // The About form opened.
    void OnFormOpened(GameObject& form) override;

    void ClickButtonSoundOff(GameObject& button);
    void ClickButtonSoundOn(GameObject& button);
    void ClickButtonTextSize(GameObject& button);
    void ClickButtonReduceMotion(GameObject& button);
    void ClickButtonInstagram(GameObject& button);
    void ClickButtonMoreApps(GameObject& button);

    void PlayAudioApp();
    void StopAudioApp();
    void UpdateAudioAppState();
    // "Alpha" on the button's first child.
    void AnimateButton(GameObject& button);

  private:
    void SetAudioAppStopped(bool stopped);
};

}  // namespace mb
