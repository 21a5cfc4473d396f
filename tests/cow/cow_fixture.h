// The real main scene for the cow's actions: a manual wall clock, the settings store in memory,
// the scene registered and loaded as the game does it. Buttons are pressed and the cow is tapped
// through the input queue (one frame down, one frame up), so presses reach the dispatcher and
// taps the ray cast.
#pragma once

#include "game_test.h"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/main_prefs.h"
#include "cow/cow_controller.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/observables.h"
#include "platform/engine/physics.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"
#include "ui/hint.h"
#include "yard/character_values.h"
#include "yard/main.h"
#include "yard/main_scene.h"

namespace mb {

class CowTest : public GameTest {
  protected:
    CowTest() : GameTest(*DateTime::FromParts(2026, 5, 4, 10, 0, 0)) {
        RegisterMainScene(engine);
        // The rating prompt, which would cover the buttons at a second start, counts as answered.
        engine.Module<Prefs>().SetInt(MainPrefs::PREF_RATE, 2);
    }

    // Loads the scene and runs its first frame (the start sequence) and one more, so the
    // per-frame steps have begun.
    void StartScene() {
        engine.LoadSceneNow(MAIN_SCENE);
        Frames(2);
    }

    void Seconds(double s) { Frames(static_cast<int>(std::lround(s / FRAME))); }
    Main& Root() { return *Object(MainPrefs::CLASS_OBJECT).GetComponent<Main>(); }
    CharacterValues& Values() { return *Root().characterValues; }
    CowController& Cow() { return *Root().cowController; }

    std::string StateOf(Animator* animator) {
        return animator ? animator->GetCurrentStateInfo(0).name : "<none>";
    }
    std::string CowState() { return StateOf(Cow().animatorCow.Get()); }
    std::string HintText() { return engine.Module<Observables>().Read("hint").value_or(""); }
    std::string LastSound() {
        auto last = engine.Module<AudioSystem>().LastPlayed();
        return last ? last->clip : "";
    }

    // Sets a need or the milk the way the game changes them (through the record's updates).
    using Update = void (PetRecord::*)(int, bool);
    void Set(Update update, int from, int to) {
        PetRecord& record = Values();
        if (to >= from)
            (record.*update)(to - from, true);
        else
            (record.*update)(from - to, false);
    }
    void SetWater(int p) { Set(&PetRecord::UpdateWaterPercent, Values().WaterPercent, p); }
    void SetFood(int p) { Set(&PetRecord::UpdateFoodPercent, Values().FoodPercent, p); }
    void SetSleep(int p) { Set(&PetRecord::UpdateSleepPercent, Values().SleepPercent, p); }
    void SetMilk(int p) { Set(&PetRecord::UpdateCowMilkPercent, Values().CowMilkPercent, p); }

    // Waits for the cow to be idle again after an action.
    bool UntilIdle(double maxSeconds = 15) {
        return RunUntil([this] { return !Cow().IsCowDoSomething(); }, maxSeconds);
    }

    // Starts a milking and waits until the bucket stands under the udder.
    void StartMilkingAndWaitForBucket() {
        Press("Button_Milk_Bucket");
        ASSERT_TRUE(Cow().IsStartMilking);
        ASSERT_TRUE(RunUntil(
            [this] {
                return StateOf(Cow().animatorMilkBucket.Get()) ==
                       CowController::ANIMATION_BUCKET_MILKING_STATE;
            },
            5));
    }
};

}  // namespace mb
