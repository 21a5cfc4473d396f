#include "ui/settings_manager.h"

#include <string>

#include "core/character_values.h"
#include "core/game_config.h"
#include "core/main.h"
#include "cow/character_audio_manager.h"
#include "outreach/app_store.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "ui/form_components.h"
#include "ui/forms_manager.h"
#include "ui/hint.h"

namespace mb {

void SettingsManager::Initialize(Main& mainRoot) {
    main = &mainRoot;
    UpdateAudioAppState();
}

void SettingsManager::PlayAudioApp() {
    if (main == nullptr) return;
    if (main->audioManager) main->audioManager->ApplySoundSetting(false);
    if (main->hint) main->hint->ApplySoundSetting(false);
}

void SettingsManager::StopAudioApp() {
    if (main == nullptr) return;
    if (main->audioManager) main->audioManager->ApplySoundSetting(true);
    if (main->hint) main->hint->ApplySoundSetting(true);
}

void SettingsManager::UpdateAudioAppState() {
    if (main == nullptr || main->characterValues == nullptr) return;
    if (main->characterValues->AudioAppStopped)
        StopAudioApp();
    else
        PlayAudioApp();
}

void SettingsManager::UpdateFormAbout() {
    if (main == nullptr || main->characterValues == nullptr) return;
    const bool stopped = main->characterValues->AudioAppStopped;
    if (stopped)
        StopAudioApp();
    else
        PlayAudioApp();

    FormComponents* form =
        main->formsManager ? main->formsManager->FormComponentsInstance.Get() : nullptr;
    if (form == nullptr) return;
    if (RAW_IMAGE_SOUND < form->rawImageComponents.size())
        if (RawImage* picture = form->rawImageComponents[RAW_IMAGE_SOUND].Get())
            picture->GetGameObject().SetActive(!stopped);
    if (TEXT_SOUND < form->textComponents.size())
        if (Text* label = form->textComponents[TEXT_SOUND].Get()) {
            label->text = std::string(stopped ? TEXT_SOUND_ON : TEXT_SOUND_OFF);
            label->color = stopped ? colorGreen : colorRed;
        }
    if (BUTTON_SOUND < form->buttonComponents.size())
        if (Button* toggle = form->buttonComponents[BUTTON_SOUND].Get())
            toggle->GetGameObject().SetName(
                std::string(stopped ? BUTTON_SOUND_OFF : BUTTON_SOUND_ON));
}

void SettingsManager::SetAudioAppStopped(bool stopped) {
    if (main == nullptr || main->characterValues == nullptr) return;
    main->characterValues->AudioAppStopped = stopped;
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

void SettingsManager::ClickButtonInstagram(GameObject& button) {
    AnimateButton(button);
    Engine& engine = GetEngine();
    engine.Module<Services>().Uri().OpenUri(GameSettings::Of(engine).links.socialLink);
}

void SettingsManager::ClickButtonMoreApps(GameObject& button) {
    AnimateButton(button);
    // The links are set up at every main scene start; without the store object there is none.
    const AppStore* store = main ? main->appStore.Get() : nullptr;
    if (store == nullptr || store->URLMoreApps.empty()) return;
    GetEngine().Module<Services>().Uri().OpenUri(store->URLMoreApps);
}

void SettingsManager::AnimateButton(GameObject& button) {
    Transform* face =
        button.GetTransform().ChildCount() > 0 ? button.GetTransform().Child(0) : nullptr;
    if (face == nullptr) return;
    Animator* animator = face->GetGameObject().GetComponent<Animator>();
    if (animator && animator->HasState(0, STATE_ALPHA)) animator->Play(STATE_ALPHA);
}

}  // namespace mb
