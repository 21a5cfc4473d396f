// The real farm scene on a bare engine with every scene of the game registered: the store is set
// up first, then "Farm" is loaded and driven by presses, taps, holds and swipes through the input
// queue, with a manual wall clock that frames move.
#pragma once

#include "game_test.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_scenes.h"
#include "core/main_prefs.h"
#include "farm/farm.h"
#include "farm/forms_manager_farm.h"
#include "farm/game_manager_farm.h"
#include "farm/main_farm.h"
#include "farm/main_prefs_farm.h"
#include "farm/plant_place.h"
#include "farm/popup_balloon_timer.h"
#include "platform/engine/audio.h"
#include "platform/engine/observables.h"
#include "ui/form_components.h"
#include "ui/hint.h"

namespace mb {

class FarmTest : public GameTest {
  protected:
    using F = MainPrefsFarm;
    using G = GameManagerFarm;
    static inline const DateTime START = *DateTime::FromParts(2026, 5, 4, 10, 0, 0);
    // Long enough for the camera's opening move to end, short of the how-to-play form.
    static constexpr double OPENING = 1.5;

    FarmTest() : GameTest(START) {
        RegisterGameScenes(engine);
        Store().SetInt(MainPrefs::PREF_RATE, 2);
        Store().SetInt(G::PREF_FARM_HOWTOPLAY, 1);
        Store().SetInt(MainPrefs::PREF_LEVEL, 3);
        Store().SetInt(MainPrefs::PREF_COINS, 100);
    }

    // A plot as the store holds it: bought, with `plant`, watered at `wateredAt` (dry if unset).
    void StorePlot(int n, Plants plant, std::optional<DateTime> wateredAt) {
        Store().SetInt(F::PlantPlaceKey(n), 1);
        Store().SetInt(F::RainPinKey(n), wateredAt ? 1 : 0);
        Store().SetInt(F::PlantTypeKey(n), static_cast<int>(plant));
        Store().SetString(F::PlantDateKey(n), FormatDateText(wateredAt.value_or(Now())));
    }
    DateTime Now() { return engine.Module<Runtime>().Now(); }

    // Loads the farm and runs its first frame (start-up and the plots' load).
    void LoadFarm() {
        engine.LoadSceneNow(SCENE_FARM);
        Frames(1);
    }
    // Loads the farm and lets the camera's opening move end.
    void StartFarm() {
        LoadFarm();
        Seconds(OPENING);
    }

    std::string SceneName() {
        return engine.ActiveScene() ? engine.ActiveScene()->Name() : std::string();
    }
    GameManagerFarm& Farm() { return *engine.FindComponent<GameManagerFarm>(); }
    PlantPlace& Plot(int n) { return *Farm().plantPlaces[static_cast<size_t>(n)].Get(); }
    FormsManagerFarm& Forms() { return *Farm().main.Get()->formsManager.Get(); }
    bool FormOpen(int index) {
        return Forms().IsFormOpened && Forms().LastOpenedFormIndex == index;
    }
    std::string FormText(size_t slot) {
        FormComponents* form = Forms().FormComponentsInstance.Get();
        if (form == nullptr || slot >= form->textComponents.size()) return "<no slot>";
        return form->textComponents[slot].Get()->text;
    }
    std::string HintText() {
        return engine.Module<Observables>().Read(std::string(Hint::OBSERVABLE_HINT)).value_or("");
    }
    std::string TextOf(std::string_view name) { return Object(name).GetComponent<Text>()->text; }
    bool Shown(std::string_view name) { return Find(name) != nullptr; }
    // How often `clip` was asked to play since the test began.
    int Played(std::string_view clip) {
        int n = 0;
        for (const PlayedSound& s : engine.Module<AudioSystem>().History())
            if (s.clip == clip) ++n;
        return n;
    }
    PopupBalloonTimer* Balloon(int n) {
        GameObject* anchor = Farm().balloonPopups[static_cast<size_t>(n)].Get();
        for (const auto& child : anchor->Children())
            if (!child->IsMarkedForDestroy())
                if (auto* b = child->GetComponent<PopupBalloonTimer>()) return b;
        return nullptr;
    }
    float CameraX() { return Farm().mainCamera.Get()->GetTransform().LocalPosition().x; }

    // The app in the background for `seconds` of wall-clock time (negative: the clock set back).
    void Away(double seconds) {
        engine.SendApplicationFocus(false);
        engine.Module<Runtime>().MoveClock(seconds);
        engine.SendApplicationFocus(true);
    }
    // A quick horizontal stroke across the middle of the screen; `dx` < 0 is a left swipe.
    void Swipe(float dx) {
        const Vec2 from{540 - dx / 2, 960};
        In().QueuePointerDown(from);
        Frames(1);
        for (int i = 1; i <= 8; ++i) {
            In().QueuePointerMove(from + Vec2{dx * static_cast<float>(i) / 8, 0});
            Frames(1);
        }
        In().QueuePointerUp(from + Vec2{dx, 0});
        Frames(1);
    }
    // Holds the pointer on `collider` for `seconds`, then releases it.
    void Hold(std::string_view collider, double seconds) {
        const Vec2 at = TapPoint(collider);
        In().QueuePointerDown(at);
        Frames(1);
        Seconds(seconds);
        In().QueuePointerUp(at);
        Frames(1);
    }
    // Buys `plant` for plot `n` through the buy marker and the add-plant form.
    void Buy(int n, std::string_view buyButton) {
        Tap(std::string(F::BUTTON_BUY_PLANT) + std::to_string(n));
        Seconds(0.5);
        Press(buyButton);
        Seconds(1);
    }
};

}  // namespace mb
