// A small main scene for the dispatcher and the forms: a disabled Main carrying the references
// (a test enables it to run the real start and per-frame steps), the sound player, the record and
// the level-up manager, a canvas with its forms area, the scene's dispatcher and forms manager
// with the real form templates. Presses go through queued pointer events and real frames.
#pragma once

#include "game_test.h"

#include <string>
#include <string_view>

#include "core/character_audio_manager.h"
#include "core/game_sounds.h"
#include "core/main_prefs.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/canvas.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/runtime.h"
#include "platform/engine/services.h"
#include "ui/events_manager.h"
#include "ui/form_components.h"
#include "ui/forms_content.h"
#include "ui/forms_manager.h"
#include "ui/ui_kit.h"
#include "yard/character_values.h"
#include "yard/level_up_manager.h"
#include "yard/main.h"
#include "yard/main_buttons.h"
#include "yard/main_forms.h"

namespace mb {

class FormsTest : public GameTest {
  protected:
    FormsTest() : GameTest(*DateTime::FromParts(2026, 4, 10, 12, 0, 0), false) {
        RegisterGameClips(engine.Module<AudioClips>());

        GameObject& root = engine.CreateObject(std::string(MainPrefs::CLASS_OBJECT));
        main = &root.AddComponent<Main>();
        main->SetEnabled(false);

        GameObject& sound = engine.CreateObject("Audio");
        audio = &sound.AddComponent<CharacterAudioManager>();
        audio->audioSrc = &sound.AddComponent<AudioSource>();
        audio->UseDefaultClips(engine.Module<AudioClips>());

        values = &engine.CreateObject("Character_Values").AddComponent<CharacterValues>();
        levelUp = &engine.CreateObject("Level_Up_Manager").AddComponent<LevelUpManager>();

        canvas = &engine.CreateObject("Canvas_Main");
        canvas->AddComponent<Canvas>();
        // Forms open over the canvas's buttons, as in the scene.
        auto& holder = canvas->CreateChild("Buttons").AddComponent<RectTransform>();
        holder.Stretch();
        buttons = &holder.GetGameObject();
        GameObject& area = canvas->CreateChild("Forms");
        formsArea = &area.AddComponent<RectTransform>();
        formsArea->Stretch();

        events = &engine.CreateObject("Events_Manager").AddComponent<EventsManager>();
        forms = &engine.CreateObject("Forms_Manager").AddComponent<FormsManager>();
        SetUpMainForms(engine, *forms, *formsArea, {.levelUp = levelUp});

        main->audioManager = audio;
        main->characterValues = values;
        main->levelUpManager = levelUp;
        main->eventsManager = events;
        main->formsManager = forms;
        events->Initialize(MainButtonTable(*main), audio);
        forms->Initialize(*events);
        levelUp->main = main;
        Frames(1);
    }

    // A main-canvas button (drawn under the forms area) with the press animation, bound to the
    // scene's dispatcher. Buttons are laid out on a grid so none covers another.
    GameObject& AddCanvasButton(std::string_view name) {
        const float x = 40 + static_cast<float>(buttonCount_ % 4) * 260;
        const float y = 200 + static_cast<float>(buttonCount_ / 4) * 260;
        ++buttonCount_;
        GameObject& o = buttons->CreateChild(std::string(name));
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {200, 200};
        o.AddComponent<Image>("rounded");
        o.AddComponent<Button>();
        o.AddComponent<Animator>(FormButtonController());
        events->BindButtons(*canvas);
        return o;
    }

    int BackgroundCount() { return engine.Module<Services>().Lifecycle().BackgroundCount(); }

    int Clicks() {
        int n = 0;
        for (const PlayedSound& p : engine.Module<AudioSystem>().History()) n += p.clip == "click";
        return n;
    }
    std::string StateOf(std::string_view name) {
        GameObject* object = engine.Find(name);
        if (object == nullptr) return "<none>";
        Animator* animator = object->GetComponent<Animator>();
        return animator ? animator->GetCurrentStateInfo(0).name : "<no animator>";
    }
    // Forms under the forms area that are not already on their way out.
    int OpenForms() const {
        int n = 0;
        for (const auto& child : formsArea->GetGameObject().Children())
            n += !child->IsMarkedForDestroy();
        return n;
    }
    GameObject* Form() const { return forms->currentForm.Get(); }
    std::string FormState() const {
        FormComponents* c = forms->FormComponentsInstance.Get();
        Animator* a = c ? c->animatorForm.Get() : nullptr;
        return a ? a->GetCurrentStateInfo(0).name : "<none>";
    }

    Main* main = nullptr;
    CharacterAudioManager* audio = nullptr;
    CharacterValues* values = nullptr;
    LevelUpManager* levelUp = nullptr;
    GameObject* canvas = nullptr;
    GameObject* buttons = nullptr;
    RectTransform* formsArea = nullptr;
    EventsManager* events = nullptr;
    FormsManager* forms = nullptr;

  private:
    int buttonCount_ = 0;
};

}  // namespace mb
