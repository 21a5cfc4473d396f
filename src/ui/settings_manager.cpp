/*
 * Turns presses on the About form into changes of the sound flag or the display choices, or into
 * an opened link. Initialize has to run first, because the sound and form updates return early
 * while the record is null. Sound and display presses end in UpdateFormAbout, which reads the
 * current settings again instead of tracking what changed, so labels, picture and toggle name
 * follow one source. The slot constants tie this code to the order in which the form's builder
 * fills its component lists.
 */
#include "ui/settings_manager.h"

#include <string>

#include "core/character_audio_manager.h"
#include "core/game_config.h"
#include "core/pet_record.h"
#include "outreach/app_store.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "ui/display_choices.h"
#include "ui/form_components.h"
#include "ui/forms_manager.h"
#include "ui/hint.h"

namespace mb {

void SettingsManager::Initialize(PetRecord& petRecord, CharacterAudioManager& audio,
                                 Hint& sceneHint, FormsManager& forms) {
    record = &petRecord;
    audioManager = &audio;
    hint = &sceneHint;
    formsManager = &forms;
    // Needs the pointers set above: it reads the flag from the record and passes it to the audio
    // manager and the hint.
    UpdateAudioAppState();
    DisplayChoices::Apply(GetEngine());
}

// The form is built with placeholder labels, so the current settings are written in as it opens.
void SettingsManager::OnFormOpened(GameObject&) {
    UpdateFormAbout();
}

// The argument means "stopped", not "sound wanted": false here, true in StopAudioApp.
void SettingsManager::PlayAudioApp() {
    if (audioManager) audioManager->ApplySoundSetting(false);
    if (hint) hint->ApplySoundSetting(false);
}

void SettingsManager::StopAudioApp() {
    if (audioManager) audioManager->ApplySoundSetting(true);
    if (hint) hint->ApplySoundSetting(true);
}

void SettingsManager::UpdateAudioAppState() {
    if (record == nullptr) return;
    if (record->AudioAppStopped)
        StopAudioApp();
    else
        PlayAudioApp();
}

void SettingsManager::UpdateFormAbout() {
    if (record == nullptr) return;
    const bool stopped = record->AudioAppStopped;
    if (stopped)
        StopAudioApp();
    else
        PlayAudioApp();

    // Sound has been applied by this point, so without a form only the display part is skipped.
    FormComponents* form = formsManager ? formsManager->FormComponentsInstance.Get() : nullptr;
    if (form == nullptr) return;
    if (RAW_IMAGE_SOUND < form->rawImageComponents.size())
        if (RawImage* picture = form->rawImageComponents[RAW_IMAGE_SOUND].Get())
            picture->GetGameObject().SetActive(!stopped);
    if (TEXT_SOUND < form->textComponents.size())
        if (Text* label = form->textComponents[TEXT_SOUND].Get()) {
            // The label offers the opposite of the current state: with sound stopped it reads
            // "Sound On" in green.
            label->text = std::string(stopped ? TEXT_SOUND_ON : TEXT_SOUND_OFF);
            label->color = stopped ? colorGreen : colorRed;
        }
    Engine& engine = GetEngine();
    if (TEXT_TEXT_SIZE < form->textComponents.size())
        if (Text* label = form->textComponents[TEXT_TEXT_SIZE].Get())
            label->text = DisplayChoices::TextSizeLabel(DisplayChoices::TextSize(engine));
    if (TEXT_REDUCE_MOTION < form->textComponents.size())
        if (Text* label = form->textComponents[TEXT_REDUCE_MOTION].Get())
            label->text = DisplayChoices::ReduceMotionLabel(DisplayChoices::ReduceMotion(engine));
    if (BUTTON_SOUND < form->buttonComponents.size())
        if (Button* toggle = form->buttonComponents[BUTTON_SOUND].Get()) {
            // The name has to follow the flag, since the dispatcher chooses the handler by it; a
            // stale name would make the next press request the state already set.
            toggle->GetGameObject().SetName(
                std::string(stopped ? BUTTON_SOUND_OFF : BUTTON_SOUND_ON));
            // The speaker shows the state too, crossed out while off: the label's red and
            // green are not the only cue.
            if (Transform* icon = toggle->GetTransform().Find("Face/Icon"))
                if (Image* image = icon->GetGameObject().GetComponent<Image>())
                    image->sprite = stopped ? "sound_off" : "sound_on";
        }
}

void SettingsManager::SetAudioAppStopped(bool stopped) {
    if (record == nullptr) return;
    // Written before the refresh, which reads the flag back from the record.
    record->AudioAppStopped = stopped;
    UpdateFormAbout();
}

void SettingsManager::ClickButtonSoundOff(GameObject& button) {
    AnimateButton(button);
    SetAudioAppStopped(true);
}

void SettingsManager::ClickButtonSoundOn(GameObject& button) {
    AnimateButton(button);
    SetAudioAppStopped(false);
}

void SettingsManager::ClickButtonTextSize(GameObject& button) {
    AnimateButton(button);
    DisplayChoices::NextTextSize(GetEngine());
    UpdateFormAbout();
}

void SettingsManager::ClickButtonReduceMotion(GameObject& button) {
    AnimateButton(button);
    DisplayChoices::ToggleReduceMotion(GetEngine());
    UpdateFormAbout();
}

void SettingsManager::ClickButtonInstagram(GameObject& button) {
    AnimateButton(button);
    Engine& engine = GetEngine();
    engine.Module<Services>().Uri().OpenUri(GameSettings::Of(engine).links.socialLink);
}

void SettingsManager::ClickButtonMoreApps(GameObject& button) {
    AnimateButton(button);
    // The links are set up at every main scene start; without the store object there is none.
    const AppStore* store = FindAppStore(GetEngine());
    // With no link the press still animates, but nothing is opened.
    if (store == nullptr || store->URLMoreApps.empty()) return;
    GetEngine().Module<Services>().Uri().OpenUri(store->URLMoreApps);
}

// Finds the face by position, not name, so it must stay child 0; the toggle's renaming does not
// matter here. A button without a face, an animator or the "Alpha" state simply shows no press.
void SettingsManager::AnimateButton(GameObject& button) {
    Transform* face =
        button.GetTransform().ChildCount() > 0 ? button.GetTransform().Child(0) : nullptr;
    if (face == nullptr) return;
    Animator* animator = face->GetGameObject().GetComponent<Animator>();
    if (animator && animator->HasState(0, STATE_ALPHA)) animator->Play(STATE_ALPHA);
}

}  // namespace mb
