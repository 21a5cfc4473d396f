// The real main scene for the settings, the rating prompt, the store links and the seasonal
// decoration: a manual wall clock, the settings store in memory, the scene registered and loaded
// as the game does it. Presses go through the input queue and the event system, one frame down
// and one frame up, as the driver sends them; a restart is a fresh load of the scene.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/character_values.h"
#include "core/game_config.h"
#include "core/main.h"
#include "core/main_prefs.h"
#include "core/main_scene.h"
#include "cow/character_audio_manager.h"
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

namespace mb {

class SettingsSceneTest : public ::testing::Test {
  protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    SettingsSceneTest() {
        engine.Module<Runtime>().UseManualClock(*DateTime::FromParts(2026, 12, 20, 10, 0, 0));
        RegisterMainScene(engine);
    }

    // Loads the scene (again: a return home or a new start) and runs its start sequence.
    void StartScene() {
        engine.LoadSceneNow(MAIN_SCENE);
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Module<Runtime>().MoveClock(FRAME);
            engine.RunFrame(FRAME);
        }
    }
    void Seconds(double s) {
        const double end = engine.Time() + s;
        while (engine.Time() < end - 1e-9) Frames(1);
    }

    Prefs& Store() { return engine.Module<Prefs>(); }
    GameConfig& Configuration() { return GameSettings::Of(engine); }
    const std::string& LastUri() { return engine.Module<Services>().Uri().LastUri(); }

    GameObject* Find(std::string_view name) { return engine.Find(name); }
    GameObject& Object(std::string_view name) {
        GameObject* o = engine.Find(name);
        EXPECT_NE(o, nullptr) << "no active object " << name;
        if (!o) throw std::runtime_error("missing object");
        return *o;
    }
    Main& Root() { return *Object(MainPrefs::CLASS_OBJECT).GetComponent<Main>(); }

    void Press(std::string_view name) {
        const Vec2 p = ScreenPointOf(*Object(name).GetComponent<RectTransform>());
        engine.Module<Input>().QueuePointerDown(p);
        Frames(1);
        engine.Module<Input>().QueuePointerUp(p);
        Frames(1);
    }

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

    Engine engine;
};

}  // namespace mb
