// The real main scene on a bare engine: a manual wall clock, the settings store in memory, the
// scene registered and loaded as the game does it. Presses and taps go through the input queue,
// the event system and the ray cast, one frame down and one frame up, as the driver sends them.
#pragma once

#include "game_test.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/main_prefs.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/physics.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"
#include "yard/character_values.h"
#include "yard/main.h"
#include "yard/main_scene.h"

namespace mb {

class MainSceneTest : public GameTest {
  protected:
    MainSceneTest() : GameTest(*DateTime::FromParts(2026, 5, 4, 10, 0, 0)) {
        RegisterMainScene(engine);
    }

    // Loads the scene and runs its first frame (the start sequence).
    void StartScene() {
        engine.LoadSceneNow(MAIN_SCENE);
        Frames(1);
    }

    std::string TextOf(std::string_view name) {
        GameObject& o = Object(name);
        if (auto* field = o.GetComponent<InputField>()) return field->GetText();
        Text* t = o.GetComponentInChildren<Text>();
        return t ? t->text : "<no text>";
    }
    Main& Root() { return *Object(MainPrefs::CLASS_OBJECT).GetComponent<Main>(); }
    CharacterValues& Values() { return *Root().characterValues; }
};

}  // namespace mb
