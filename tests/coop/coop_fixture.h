// The real coop scene among all the game's scenes, on a bare engine: the store is set up before
// "Coop" loads, frames move the manual wall clock, presses and taps go through the input queue
// and the ray cast, focus changes through the engine's own notification.
#pragma once

#include "game_test.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/game_scenes.h"
#include "coop/chicken_in_nest_animations.h"
#include "coop/coop.h"
#include "coop/coop_content.h"
#include "coop/forms_manager_coop.h"
#include "coop/game_manager_coop.h"
#include "coop/main_coop.h"
#include "coop/main_prefs_coop.h"
#include "core/main_prefs.h"
#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/engine/observables.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"

namespace mb {

class CoopTest : public GameTest {
  protected:
    using P = MainPrefsCoop;
    static constexpr double MINUTE = 60;
    static constexpr double HOUR = 3600;

    CoopTest() : GameTest(*DateTime::FromParts(2026, 5, 4, 10, 0, 0)) {
        RegisterGameScenes(engine);
        // The rating prompt and the coop's how-to-play form count as seen.
        Store().SetInt(MainPrefs::PREF_RATE, 2);
        Store().SetInt(P::PREF_HINT_COOP_PLAY, 1);
    }

    // Loads the coop and runs its start and its first frames.
    void StartCoop() {
        engine.LoadSceneNow(COOP_SCENE);
        Frames(2);
    }

    std::string SceneName() {
        return engine.ActiveScene() ? engine.ActiveScene()->Name() : std::string();
    }
    DateTime Now() { return engine.Module<Runtime>().Now(); }
    std::string DateAgo(double seconds) { return FormatDateText(Now().AddSeconds(-seconds)); }
    static std::string EggKey(int chicken) {
        return std::string(P::PREF_LAST_TAKEN_EGG_) + std::to_string(chicken);
    }
    static std::string PlaceKey(int place) {
        return std::string(P::PREF_CHICKEN_PLACE_) + std::to_string(place);
    }
    static std::string ColliderOf(int chicken) {
        return std::string(P::PREFIX_COLLIDER_CHICKEN) + std::to_string(chicken);
    }
    static std::string MarkerOf(int place) {
        return std::string(P::PREFIX_BUY_CHICKEN) + std::to_string(place);
    }

    GameManagerCoop& Manager() {
        GameManagerCoop* m = engine.FindComponent<GameManagerCoop>();
        if (m == nullptr) throw std::runtime_error("no coop controller");
        return *m;
    }
    ChickenInNestAnimations& Chicken(int n) {
        return *Manager().chickenInNestAnimations.at(static_cast<size_t>(n - 1)).Get();
    }
    // The eggs under nest `n`: lying there, or taken and still on their way to the counter.
    int EggsInNest(int n) {
        GameObject* holder = Find("Nest_Eggs_" + std::to_string(n));
        return holder ? static_cast<int>(holder->Children().size()) : -1;
    }
    std::string TextOf(std::string_view name) {
        Text* t = Object(name).GetComponentInChildren<Text>();
        return t ? t->text : "<no text>";
    }
    std::string HintText() { return engine.Module<Observables>().Read("hint").value_or(""); }
    std::string EggButtonState() {
        Animator* a = Manager().animatorEggsLeftRight.Get();
        return a ? a->GetCurrentStateInfo(0).name : "<no animator>";
    }

    // Lifts chicken `n` and settles it again, the rise given time to play.
    void RaiseAndLower(int n) {
        Tap(ColliderOf(n));
        Seconds(1.2);
        Tap(ColliderOf(n));
    }
    // The wall clock moves `seconds` while the coop stays open and focused, a frame a minute.
    void StayInCoop(double seconds) {
        for (double left = seconds; left > 0; left -= MINUTE) {
            engine.Module<Runtime>().MoveClock(std::min(left, MINUTE));
            Frames(1);
        }
    }
    // The player switches to another app for `seconds` and back.
    void SwitchAway(double seconds) {
        engine.SendApplicationFocus(false);
        engine.Module<Runtime>().MoveClock(seconds);
        engine.SendApplicationFocus(true);
        Frames(1);
    }
    // Through the back button and the go-home form: the main scene has started.
    void GoHome() {
        Press(P::BUTTON_BACK);
        Seconds(0.5);
        Press(P::BUTTON_GO_HOME);
        Seconds(0.5);
    }
    // From the main scene back into the coop through the games form.
    void EnterCoopFromHome() {
        Frames(12);
        Press("Button_Games");
        Seconds(0.5);
        Press("Game_Coop");
        Frames(2);
    }
};

}  // namespace mb
