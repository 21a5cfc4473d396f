// The real main scene for the settings, the rating prompt, the store links and the seasonal
// decoration: a manual wall clock, the settings store in memory, the scene registered and loaded
// as the game does it. Presses go through the input queue and the event system, one frame down
// and one frame up, as the driver sends them; a restart is a fresh load of the scene.
#pragma once

#include "game_test.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/character_audio_manager.h"
#include "core/game_config.h"
#include "core/main_prefs.h"
#include "platform/engine/audio.h"
#include "platform/engine/canvas.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/runtime.h"
#include "platform/engine/services.h"
#include "platform/store/prefs.h"
#include "ui/forms_manager.h"
#include "ui/hint.h"
#include "yard/character_values.h"
#include "yard/main.h"
#include "yard/main_scene.h"

namespace mb {

class SettingsSceneTest : public GameTest {
  protected:
    SettingsSceneTest() : GameTest(*DateTime::FromParts(2026, 12, 20, 10, 0, 0)) {
        RegisterMainScene(engine);
    }

    // Loads the scene (again: a return home or a new start) and runs its start sequence.
    void StartScene() {
        engine.LoadSceneNow(MAIN_SCENE);
        Frames(1);
    }

    GameConfig& Configuration() { return GameSettings::Of(engine); }
    const std::string& LastUri() { return engine.Module<Services>().Uri().LastUri(); }

    Main& Root() { return *Object(MainPrefs::CLASS_OBJECT).GetComponent<Main>(); }

    // The About form through its button, open and settled.
    void OpenAbout() {
        Press("Button_About");
        Seconds(0.5);
        ASSERT_NE(Find("Form_About(Clone)"), nullptr);
    }

    // The sounds played since `from` (an index into the history).
    size_t PlayedCount() { return engine.Module<AudioSystem>().History().size(); }
    const PlayedSound& Played(size_t index) {
        return engine.Module<AudioSystem>().History()[index];
    }
};

}  // namespace mb
