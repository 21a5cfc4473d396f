// A minimal main scene for the pet record: a manual wall clock, the settings store in memory (or
// on a file when a test asks), a disabled Main that only carries the references, the record with
// its displays, the level-up manager, and a step component that runs the record's per-frame
// processing the way Main's update does.
#pragma once

#include <gtest/gtest.h>

#include "game_test.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "core/main_prefs.h"
#include "platform/engine/canvas.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"
#include "yard/character_values.h"
#include "yard/level_up_manager.h"
#include "yard/main.h"

namespace mb {

// Stands in for Main's per-frame step.
class RecordStep : public Component {
  public:
    CharacterValues* values = nullptr;
    void Update() override {
        if (values) values->Processing();
    }
};

class RecordTest : public ::testing::Test {
  protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    static DateTime Start() { return *DateTime::FromParts(2026, 4, 10, 12, 0, 0); }

    RecordTest() {
        engine.Module<Runtime>().UseManualClock(Start());
        GameObject& root = engine.CreateObject(std::string(MainPrefs::CLASS_OBJECT));
        main = &root.AddComponent<Main>();
        // Its start sequence wires the whole scene; these tests wire what they need by hand.
        main->SetEnabled(false);

        GameObject& record = engine.CreateObject("Character_Values");
        values = &record.AddComponent<CharacterValues>();
        values->textCoins = &MakeText(record, "Text_Coins");
        values->textLevel = &MakeText(record, "Text_Level");
        values->textXP = &MakeText(record, "Text_XP");
        values->imageLevelXP = &record.CreateChild("Image_Level_XP").AddComponent<Image>();
        values->textWaterPercent = &MakeText(record, "Text_Water_Percent");
        values->imageWaterPercentFill =
            &record.CreateChild("Image_Water_Fill").AddComponent<Image>();
        values->imageWaterBackground =
            &record.CreateChild("Image_Water_Background").AddComponent<Image>();
        values->textSleepPercent = &MakeText(record, "Text_Sleep_Percent");
        values->textCowMilkPercent = &MakeText(record, "Text_Cow_Milk_Percent");
        values->sliderCowMilk = &record.CreateChild("Slider_Cow_Milk").AddComponent<Slider>();
        values->sliderCowMilk->SetRange(0, 100);
        record.AddComponent<RecordStep>().values = values;

        GameObject& levels = engine.CreateObject("Level_Up_Manager");
        levelUp = &levels.AddComponent<LevelUpManager>();

        main->characterValues = values;
        main->levelUpManager = levelUp;
    }

    static Text& MakeText(GameObject& parent, const std::string& name) {
        return parent.CreateChild(name).AddComponent<Text>();
    }

    Prefs& Store() { return engine.Module<Prefs>(); }
    Runtime& Clock() { return engine.Module<Runtime>(); }
    DateTime Now() { return Clock().Now(); }

    // The stored date of the last main save.
    void StoreDate(int year, int month, int day, int hour, int minute, int second) {
        Store().SetInt(MainPrefs::PREF_DATE_YEAR, year);
        Store().SetInt(MainPrefs::PREF_DATE_MONTH, month);
        Store().SetInt(MainPrefs::PREF_DATE_DAY, day);
        Store().SetInt(MainPrefs::PREF_TIME_HOUR, hour);
        Store().SetInt(MainPrefs::PREF_TIME_MIN, minute);
        Store().SetInt(MainPrefs::PREF_TIME_SEC, second);
    }
    void StoreDate(DateTime d) {
        StoreDate(d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second());
    }

    void Frames(int n, float dt = FRAME) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }

    Engine engine;
    Main* main = nullptr;
    CharacterValues* values = nullptr;
    LevelUpManager* levelUp = nullptr;
};

}  // namespace mb
