// The real main scene with the side scenes' placeholders, on a bare engine: a manual wall clock
// that frames move, the settings store in memory, presses and taps through the input queue.
// Scene changes happen as the game makes them: leaving loads the side scene at the end of the
// next frame, going home loads "Main" at the end of the press's frame.
#pragma once

#include "game_test.h"

#include <string>
#include <string_view>

#include "core/main_prefs.h"
#include "cow/cow_controller.h"
#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/engine/observables.h"
#include "platform/store/prefs.h"
#include "puzzle/pz_scenes.h"
#include "switcher/game_switcher.h"
#include "switcher/games_manager.h"
#include "switcher/placeholder_scenes.h"
#include "ui/forms_manager.h"
#include "ui/loading_overlay.h"
#include "yard/character_values.h"
#include "yard/main.h"
#include "yard/main_scene.h"

namespace mb {

class SwitcherTest : public GameTest {
  protected:
    static constexpr std::string_view GAMES_FORM = "Form_Games(Clone)";
    static constexpr std::string_view SHOP_FORM = "Form_Shop(Clone)";

    SwitcherTest() : GameTest(*DateTime::FromParts(2026, 5, 4, 10, 0, 0)) {
        RegisterMainScene(engine);
        RegisterPuzzleScenes(engine);
        RegisterPlaceholderScenes(engine);
        // The rating prompt, which would cover the buttons at a later start, counts as answered.
        Store().SetInt(MainPrefs::PREF_RATE, 2);
    }

    // Loads the main scene and runs its start and the opening fade.
    void StartMain() {
        engine.LoadSceneNow(MAIN_SCENE);
        Frames(12);
    }

    std::string SceneName() {
        return engine.ActiveScene() ? engine.ActiveScene()->Name() : std::string();
    }
    Main& Root() { return *Object(MainPrefs::CLASS_OBJECT).GetComponent<Main>(); }
    CharacterValues& Values() { return *Root().characterValues; }
    CowController& Cow() { return *Root().cowController; }
    FormsManager& Forms() { return *Root().formsManager; }
    GameSwitcher& Switcher() {
        return *Object(MainPrefs::GAME_SWITCHER).GetComponent<GameSwitcher>();
    }
    PlaceholderScene& Placeholder() {
        return *Object(PlaceholderNames::ROOT).GetComponent<PlaceholderScene>();
    }
    std::string HintText() { return engine.Module<Observables>().Read("hint").value_or(""); }
    std::string StateOf(std::string_view name) {
        Animator* a = Object(name).GetComponent<Animator>();
        return a ? a->GetCurrentStateInfo(0).name : "<no animator>";
    }
    std::string TextOf(std::string_view name) {
        Text* t = Object(name).GetComponentInChildren<Text>();
        return t ? t->text : "<no text>";
    }

    // Opens the games form through its button and lets it grow in.
    void OpenGamesForm() {
        Press("Button_Games");
        Frames(30);
    }
    // From the main scene to a side scene through the entry's button (on the main canvas or on
    // the games form); the side scene has run its first frame.
    void Leave(std::string_view entry) {
        if (entry != MainSceneNames::BUTTON_FUN) OpenGamesForm();
        Press(entry);
        Frames(2);
    }
    // From a side scene home through "Button_Go_Home"; the main scene has run its start.
    void GoHome() {
        Press(PlaceholderNames::BUTTON_GO_HOME);
        Frames(1);
    }
};

}  // namespace mb
