// The pet record: first-start defaults, the away decrease at every load, the per-frame decay,
// the clamped updates, focus and quit handling with the save guard, the name and the skin.
#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cow/cow_skin.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"
#include "record_fixture.h"

namespace mb {
namespace {

using P = MainPrefs;

// With an empty store the missing date counts as now, so the time away is zero and the defaults
// come through unchanged. A wrong fallback date would age sleep away from 20.
TEST_F(RecordTest, FirstStartUsesEveryDefaultAndDecaysNothing) {
    values->Initialize(*main);

    EXPECT_EQ(values->WaterPercent, 0);
    EXPECT_EQ(values->FoodPercent, 0);
    EXPECT_EQ(values->FunPercent, 0);
    EXPECT_EQ(values->SleepPercent, 20);
    EXPECT_FALSE(values->IsSleeping);
    EXPECT_EQ(values->CowName, "Bramblee");
    EXPECT_EQ(values->Level, 1);
    EXPECT_EQ(values->XP, 1);
    EXPECT_EQ(values->Coins, 90);
    EXPECT_EQ(values->WaterCount, 1);
    EXPECT_EQ(values->FoodCount, 1);
    EXPECT_EQ(values->MilkBucketCount, 0);
    EXPECT_EQ(values->CowMilkPercent, 0);
    EXPECT_EQ(values->CowSkin, 0);
    EXPECT_FALSE(values->Chicken || values->Pigs || values->Horse || values->AudioAppStopped ||
                 values->IsHintMilking);
    EXPECT_EQ(values->House, "SI_House_0");
    EXPECT_EQ(values->Windmill, "SI_Windmill_0");
    EXPECT_EQ(values->FirstEggDate, FormatDateText(Start()));
    EXPECT_EQ(values->LastSavedFarmDate, FormatDateText(Start()));
    // The missing stored date reads as now, part by part.
    EXPECT_EQ(values->Year, 2026);
    EXPECT_EQ(values->Month, 4);
    EXPECT_EQ(values->Day, 10);
    EXPECT_EQ(values->Hour, 12);
    EXPECT_EQ(values->Minutes, 0);
    EXPECT_EQ(values->Seconds, 0);
    // A span of exactly zero shows that the date was rebuilt from its six parts without losing or
    // adding a second.
    EXPECT_EQ(values->mTimeSpan, TimeSpan{});
    EXPECT_TRUE(values->IsLoadPrefs);
    EXPECT_TRUE(values->AlreadyRun);

    // The default skin, house and windmill are owned from the start.
    EXPECT_EQ(Store().GetInt("haveSkin1", 0), 1);
    EXPECT_EQ(Store().GetInt("SI_House_0", 0), 1);
    EXPECT_EQ(Store().GetInt("SI_Windmill_0", 0), 1);
    // A load writes nothing else.
    EXPECT_FALSE(Store().HasKey(P::PREF_COINS));
    EXPECT_FALSE(Store().HasKey(P::PREF_DATE_YEAR));

    EXPECT_EQ(values->textCoins->text, "90");
    EXPECT_EQ(values->textLevel->text, "1");
    EXPECT_EQ(values->textWaterPercent->text, "0%");
    EXPECT_EQ(values->textSleepPercent->text, "20%");
    EXPECT_EQ(values->textCowMilkPercent->text, "0%");
}

// The keys exist here, so a fallback for missing keys alone would leave the fields empty. The load
// has to test the text itself.
TEST_F(RecordTest, EmptyStoredStringsFallBackToTheirDefaults) {
    Store().SetString(P::PREF_COW_NAME, "");
    Store().SetString(P::PREF_MAIN_HOUSE, "");
    Store().SetString(P::PREF_MAIN_WINDMILL, "");
    Store().SetString(P::PREF_FIRST_EGG_DATE, "");
    Store().SetString(P::PREF_LAST_SAVED_FARM_DATE, "");
    values->Initialize(*main);
    EXPECT_EQ(values->CowName, "Bramblee");
    EXPECT_EQ(values->House, "SI_House_0");
    EXPECT_EQ(values->Windmill, "SI_Windmill_0");
    EXPECT_EQ(values->FirstEggDate, FormatDateText(Start()));
    EXPECT_EQ(values->LastSavedFarmDate, FormatDateText(Start()));
}

// The load compares with 1 instead of testing for non-zero, so 2, -1 and 7 all read as false.
TEST_F(RecordTest, StoredBooleansAreTrueOnlyForOne) {
    Store().SetInt(P::PREF_CHICKEN, 1);
    Store().SetInt(P::PREF_PIGS, 2);
    Store().SetInt(P::PREF_HORSE, -1);
    Store().SetInt(P::PREF_IS_SLEEPING, 1);
    Store().SetInt(P::PREF_AUDIO_APP_STATE, 7);
    Store().SetInt(P::PREF_HINT_MILKING, 1);
    values->Initialize(*main);
    EXPECT_TRUE(values->Chicken);
    EXPECT_FALSE(values->Pigs);
    EXPECT_FALSE(values->Horse);
    EXPECT_TRUE(values->IsSleeping);
    EXPECT_FALSE(values->AudioAppStopped);
    EXPECT_TRUE(values->IsHintMilking);
}

// --- Away decrease ---

struct AwayCase {
    const char* name;
    double awaySeconds;  // negative: the stored date lies after the clock
    bool sleeping;
    // The first four are the stored percents and the next four what the load must make of them.
    int water, food, fun, sleep;
    int expectWater, expectFood, expectFun, expectSleep;
};

void PrintTo(const AwayCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordAwayTest : public RecordTest, public ::testing::WithParamInterface<AwayCase> {};

// The needs fall one percent per 60, 70, 75 and 80 seconds, in the order water, food, fun, sleep.
// An hour holds 60, 51, 48 and 45 whole intervals, so 100 becomes 40, 49, 52 and 55. While asleep
// the last one is added instead: 30 + 45 = 75.
TEST_P(RecordAwayTest, LoadAgesTheNeedsByWholeIntervalsOfTheTimeAway) {
    const AwayCase& c = GetParam();
    // The stored date is placed relative to the fixed start time, so a negative value puts it in
    // the future. Whole seconds are used because the store keeps no smaller part.
    StoreDate(Start().AddSeconds(-c.awaySeconds));
    Store().SetInt(P::PREF_WATER_PERCENT, c.water);
    Store().SetInt(P::PREF_FOOD_PERCENT, c.food);
    Store().SetInt(P::PREF_FUN_PERCENT, c.fun);
    Store().SetInt(P::PREF_SLEEP_PERCENT, c.sleep);
    Store().SetInt(P::PREF_IS_SLEEPING, c.sleeping ? 1 : 0);

    values->Initialize(*main);

    EXPECT_EQ(values->WaterPercent, c.expectWater);
    EXPECT_EQ(values->FoodPercent, c.expectFood);
    EXPECT_EQ(values->FunPercent, c.expectFun);
    EXPECT_EQ(values->SleepPercent, c.expectSleep);
    // The span keeps its sign, which is what lets a clock set back raise the needs.
    EXPECT_DOUBLE_EQ(values->mTimeSpan.TotalSeconds(), c.awaySeconds);
    // The away time never reaches the per-frame accumulators.
    EXPECT_EQ(values->timerDecreaseWater, 0);
    EXPECT_EQ(values->timerDecreaseSleep, 0);
}

// In the 79 second case water, food and fun each lose one percent, while sleep needs 80 and stays.
// With the clock an hour back, food gains 51 and not 52, so the count is cut towards zero. Fun of
// 130 after an hour gives 130 - 48 = 82, and clamping first would give 52. The two cases spanning
// centuries check that huge spans end at the limits.
INSTANTIATE_TEST_SUITE_P(
    Away, RecordAwayTest,
    ::testing::Values(
        AwayCase{"HourAwake", 3600, false, 100, 100, 100, 100, 40, 49, 52, 55},
        AwayCase{"HourAwakeStopsAtZero", 3600, false, 30, 30, 30, 30, 0, 0, 0, 0},
        AwayCase{"HourAsleepRaisesSleep", 3600, true, 100, 100, 100, 30, 40, 49, 52, 75},
        AwayCase{"HourAsleepStopsAtFull", 3600, true, 50, 50, 50, 80, 0, 0, 2, 100},
        AwayCase{"FiftyNineSecondsChangeNothing", 59, false, 50, 50, 50, 50, 50, 50, 50, 50},
        AwayCase{"EachNeedCutsItsOwnIntervals", 79, false, 50, 50, 50, 50, 49, 49, 49, 50},
        AwayCase{"ClockSetBackAwake", -3600, false, 10, 10, 10, 50, 70, 61, 58, 95},
        AwayCase{"ClockSetBackAsleep", -3600, true, 10, 10, 10, 50, 70, 61, 58, 5},
        AwayCase{"FunAboveFullIsClampedWithNoTimeAway", 0, false, 50, 50, 130, 50, 50, 50, 100, 50},
        AwayCase{"FunAboveFullAgesBeforeTheClamp", 3600, false, 100, 100, 130, 100, 40, 49, 82, 55},
        AwayCase{"NegativeStoredNeedsRiseToZero", 0, false, -5, -1, 0, -40, 0, 0, 0, 0},
        AwayCase{"CenturiesAwayEmptyEverything", 300.0 * 365 * 86400, false, 100, 100, 100, 100, 0,
                 0, 0, 0},
        AwayCase{"CenturiesInTheFutureFillEverything", -300.0 * 365 * 86400, false, 0, 0, 0, 0, 100,
                 100, 100, 100}),
    [](const ::testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

TEST_F(RecordTest, TheWholeCalendarRangeDoesNotOverflowTheUpdates) {
    // 0001-01-01 to now is about 6.4e10 s; the far future about -2.5e11 s, whose minute count
    // does not fit an int.
    StoreDate(1, 1, 1, 0, 0, 0);
    // Sleep starts in the middle and the cow sleeps, so the two loads must push it to opposite
    // ends.
    Store().SetInt(P::PREF_SLEEP_PERCENT, 50);
    Store().SetInt(P::PREF_IS_SLEEPING, 1);
    values->Initialize(*main);
    EXPECT_EQ(values->WaterPercent, 0);
    EXPECT_EQ(values->SleepPercent, 100);

    // Loads do not write the percents back, so the second one starts from the stored 50 for sleep
    // and the missing water again, not from the results of the first.
    StoreDate(9999, 12, 31, 23, 59, 59);
    values->LoadPrefs();
    EXPECT_EQ(values->WaterPercent, 100);
    EXPECT_EQ(values->SleepPercent, 0) << "asleep, a negative span lowers sleep";
}

// Six date parts that do not form a real date or time. Most cases break a single part, so a
// failing name points at the check that let it through.
struct InvalidDate {
    const char* name;
    int year, month, day, hour, minute, second;
};

void PrintTo(const InvalidDate& d, std::ostream* os) {
    *os << d.name;
}

class RecordInvalidDateTest : public RecordTest,
                              public ::testing::WithParamInterface<InvalidDate> {};

// An unreadable date must give no time away. Rolling the parts over or correcting them would give
// spans of many hours, which would move both needs away from 50.
TEST_P(RecordInvalidDateTest, CountsAsNowAndTheNextSaveWritesARealDate) {
    const InvalidDate& d = GetParam();
    StoreDate(d.year, d.month, d.day, d.hour, d.minute, d.second);
    Store().SetInt(P::PREF_WATER_PERCENT, 50);
    Store().SetInt(P::PREF_SLEEP_PERCENT, 50);

    values->Initialize(*main);
    EXPECT_EQ(values->WaterPercent, 50);
    EXPECT_EQ(values->SleepPercent, 50);
    EXPECT_EQ(values->mTimeSpan, TimeSpan{});
    // `FromParts` gives an empty result for invalid parts, and an empty result never equals a
    // date. The comparison therefore checks that the fields are valid as well as that they match.
    EXPECT_EQ(DateTime::FromParts(values->Year, values->Month, values->Day, values->Hour,
                                  values->Minutes, values->Seconds),
              Start());

    // The clock moves on before the save, so the stored date must be 12:01:15. Writing back the
    // date set at load would leave 12:00:00.
    Clock().MoveClock(75);
    values->SavePrefs();
    const DateTime saved = Start().AddSeconds(75);
    EXPECT_EQ(
        DateTime::FromParts(Store().GetInt(P::PREF_DATE_YEAR), Store().GetInt(P::PREF_DATE_MONTH),
                            Store().GetInt(P::PREF_DATE_DAY), Store().GetInt(P::PREF_TIME_HOUR),
                            Store().GetInt(P::PREF_TIME_MIN), Store().GetInt(P::PREF_TIME_SEC)),
        saved);
}

// The cases cover days that do not exist in their month, months and times outside their ranges,
// and a year before 1.
INSTANTIATE_TEST_SUITE_P(Dates, RecordInvalidDateTest,
                         ::testing::Values(InvalidDate{"Day31InA30DayMonth", 2026, 4, 31, 8, 0, 0},
                                           InvalidDate{"Feb29InACommonYear", 2025, 2, 29, 8, 0, 0},
                                           InvalidDate{"Month13", 2026, 13, 1, 8, 0, 0},
                                           InvalidDate{"Month0", 2026, 0, 1, 8, 0, 0},
                                           InvalidDate{"Hour24", 2026, 4, 9, 24, 0, 0},
                                           InvalidDate{"Minute60", 2026, 4, 9, 8, 60, 0},
                                           InvalidDate{"NegativeSecond", 2026, 4, 9, 8, 0, -1},
                                           InvalidDate{"Year0", 0, 4, 9, 8, 0, 0}),
                         [](const ::testing::TestParamInfo<InvalidDate>& info) {
                             // The case name replaces the default index in the test name.
                             return std::string(info.param.name);
                         });

// --- Per-frame decay ---

TEST_F(RecordTest, EachNeedFallsOnePercentOnceItsIntervalIsExceeded) {
    // All four start at 50, far enough from both limits that no clamp hides a change.
    for (auto key :
         {P::PREF_WATER_PERCENT, P::PREF_FOOD_PERCENT, P::PREF_FUN_PERCENT, P::PREF_SLEEP_PERCENT})
        Store().SetInt(key, 50);
    values->Initialize(*main);

    // Quarter-second frames add up exactly: 240 frames are 60.0 s, which is not yet "more than".
    std::vector<int> firstChange(4, 0), secondChange(4, 0);
    // 600 frames of 0.25 seconds are 150 seconds. That is long enough for water and food to fall
    // twice, while fun and sleep would need frames 602 and 642.
    for (int frame = 1; frame <= 600; ++frame) {
        Frames(1, 0.25f);
        const int now[4] = {values->WaterPercent, values->FoodPercent, values->FunPercent,
                            values->SleepPercent};
        for (int i = 0; i < 4; ++i) {
            // Zero means not seen yet, so the first frame that shows the value is kept and later
            // ones do not overwrite it.
            if (now[i] == 49 && firstChange[i] == 0) firstChange[i] = frame;
            if (now[i] == 48 && secondChange[i] == 0) secondChange[i] = frame;
        }
    }
    // Water changes at frame 241, which is 60.25 seconds, because 60.0 is not more than the
    // interval. The others follow the same way at 70.25, 75.25 and 80.25 seconds.
    EXPECT_EQ(firstChange, (std::vector<int>{241, 281, 301, 321}));
    // The excess over the interval is dropped: the next percent takes a full interval again.
    EXPECT_EQ(secondChange, (std::vector<int>{482, 562, 0, 0}));
}

TEST_F(RecordTest, ASleepingCowGainsSleepWhileTheOtherNeedsFall) {
    Store().SetInt(P::PREF_IS_SLEEPING, 1);
    Store().SetInt(P::PREF_SLEEP_PERCENT, 99);
    Store().SetInt(P::PREF_WATER_PERCENT, 1);
    values->Initialize(*main);
    // 321 frames are 80.25 seconds, just over one sleep interval, so this run holds two gains.
    // Water passes its own interval twice as well and must stop at 0 after the first loss.
    Frames(2 * 321, 0.25f);
    EXPECT_EQ(values->SleepPercent, 100) << "99 + 1 + 1, held at 100";
    EXPECT_EQ(values->WaterPercent, 0);
}

// The step component calls `Processing` in each frame, but the record has not been initialized.
// The 75 seconds would be enough for a water change, so a timer still at zero shows that the call
// did nothing.
TEST_F(RecordTest, NothingDecaysBeforeTheRecordIsLoaded) {
    Frames(300, 0.25f);
    EXPECT_EQ(values->timerDecreaseWater, 0);
    EXPECT_FALSE(values->IsLoadPrefs);
}

// --- Updates ---

struct PercentCase {
    int start;
    // This may be negative, which turns an increase into a decrease and the other way round.
    int value;
    bool increase;
    int expect;
};

void PrintTo(const PercentCase& c, std::ostream* os) {
    *os << c.start << (c.increase ? " + " : " - ") << c.value;
}

class RecordPercentTest : public RecordTest, public ::testing::WithParamInterface<PercentCase> {};

// The same cases run against all five percents, so a rule changed for one of them alone is caught
// here.
TEST_P(RecordPercentTest, EveryNeedAndTheMilkClampToZeroAndHundred) {
    const PercentCase& c = GetParam();
    values->Initialize(*main);
    CharacterValues& v = *values;
    // Each entry ties a field to its update method. The reference lets the loop set the start
    // value directly, including 130, which an update would not leave behind.
    const struct {
        const char* name;
        int& field;
        std::function<void(int, bool)> update;
    } targets[] = {
        {"water", v.WaterPercent, [&](int x, bool up) { v.UpdateWaterPercent(x, up); }},
        {"food", v.FoodPercent, [&](int x, bool up) { v.UpdateFoodPercent(x, up); }},
        {"fun", v.FunPercent, [&](int x, bool up) { v.UpdateFunPercent(x, up); }},
        {"sleep", v.SleepPercent, [&](int x, bool up) { v.UpdateSleepPercent(x, up); }},
        {"milk", v.CowMilkPercent, [&](int x, bool up) { v.UpdateCowMilkPercent(x, up); }},
    };
    for (const auto& t : targets) {
        t.field = c.start;
        t.update(c.value, c.increase);
        EXPECT_EQ(t.field, c.expect) << t.name;
    }
}

// 37 with an increase of -5 gives 32. A zero change from 130 still clamps to 100. The extreme
// values guard the arithmetic: 50 + INT_MAX and 50 - INT_MIN do not fit an int, so the sum needs a
// wider type or a check before the clamp.
INSTANTIATE_TEST_SUITE_P(
    Clamp, RecordPercentTest,
    ::testing::Values(PercentCase{0, 1, false, 0}, PercentCase{100, 1, true, 100},
                      PercentCase{37, 100, true, 100}, PercentCase{37, 100, false, 0},
                      PercentCase{37, 5, true, 42}, PercentCase{37, -5, true, 32},
                      PercentCase{130, 0, true, 100}, PercentCase{50, INT_MAX, true, 100},
                      PercentCase{50, INT_MIN, false, 100}, PercentCase{50, INT_MIN, true, 0}));

// A low need is marked by a red full ring. 7 is red and 8 is not, so these two cases pin the
// limit.
TEST_F(RecordTest, NeedDisplaysShowPercentFillAndCircle) {
    values->Initialize(*main);
    struct {
        int percent;
        const char* text;
        float fill;
        bool red;
    } cases[] = {{37, "37%", 0.37f, false},
                 {8, "8%", 0.08f, false},
                 {7, "7%", 1.0f, true},
                 {0, "0%", 1.0f, true},
                 {100, "100%", 1.0f, false}};
    for (const auto& c : cases) {
        // Starting from zero makes the update amount equal to the percent wanted, and going
        // through the update is what refreshes the displays.
        values->WaterPercent = 0;
        values->UpdateWaterPercent(c.percent, true);
        EXPECT_EQ(values->textWaterPercent->text, c.text);
        EXPECT_FLOAT_EQ(values->imageWaterPercentFill->FillAmount(), c.percent / 100.0f);
        const Image& circle = *values->imageWaterBackground;
        const auto& want = c.red ? values->spriteRedCircle : values->spriteGrayCircle;
        // Sprite and colour are compared together, since both have to switch at the limit.
        EXPECT_EQ(circle.sprite, want.sprite) << c.percent;
        EXPECT_EQ(circle.color, want.color) << c.percent;
        if (c.red) {
            EXPECT_FLOAT_EQ(circle.FillAmount(), 1.0f) << "a low need shows a full ring";
        }
    }
    values->CowMilkPercent = 0;
    values->UpdateCowMilkPercent(64, true);
    EXPECT_EQ(values->textCowMilkPercent->text, "64%");
    // The slider runs from 0 to 100 and takes the percent itself, while the fill images take a
    // fraction.
    EXPECT_FLOAT_EQ(values->sliderCowMilk->Value(), 64);
}

// The clamp has to happen before the display is written, or the text would show 112%.
TEST_F(RecordTest, StoredMilkAboveFullIsBroughtIntoRangeAtLoad) {
    Store().SetInt(P::PREF_COW_MILK_VALUE, 112);  // the walk game adds without a limit
    values->Initialize(*main);
    EXPECT_EQ(values->CowMilkPercent, 100);
    EXPECT_EQ(values->textCowMilkPercent->text, "100%");
}

// --- Save, focus and quit ---

TEST_F(RecordTest, SaveWritesTheWholeRecordUnderItsKeysAndFlushes) {
    TempStoreFile file;
    // The store is moved to a file before the record loads, so the later reopening reads what
    // really reached the disk.
    Store().Open(file.Path());
    values->Initialize(*main);
    values->WaterPercent = 11;
    values->FoodPercent = 12;
    values->FunPercent = 13;
    values->SleepPercent = 14;
    values->Coins = 1234;
    values->XP = 56;
    values->Level = 7;
    values->CowSkin = 4;
    values->Chicken = true;
    values->Horse = true;
    values->WaterCount = 3;
    values->FoodCount = 0;
    values->MilkBucketCount = 2;
    values->CowMilkPercent = 45;
    values->IsSleeping = true;
    values->AudioAppStopped = true;
    values->House = "SI_House_2";
    values->Windmill = "SI_Windmill_1";
    // The name changes in memory alone, so a save that wrote it would be noticed by the last
    // check.
    values->CowName = "Not saved";
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds. With the three days, each date part below
    // the month differs from the start, so a swapped or stale part shows.
    Clock().MoveClock(3 * 86400 + 3723);  // 2026-04-13 13:02:03

    values->SavePrefs();
    // Only what was flushed survives the process.
    Store().Abandon();
    Store().Open(file.Path());

    // The keys are spelled out instead of using the constants, because they are the names in files
    // already on players' devices. Changing the value of a constant would lose stored progress,
    // and this list would fail.
    const std::pair<std::string_view, int> ints[] = {{"Pref_Water_Percent", 11},
                                                     {"Pref_Food_Percent", 12},
                                                     {"Pref_Fun_Percent", 13},
                                                     {"Pref_Sleep_Percent", 14},
                                                     {"Coins", 1234},
                                                     {"LevelXP", 56},
                                                     {"CowLevel", 7},
                                                     {"CowSkin", 4},
                                                     {"haveChicken", 1},
                                                     {"havePigs", 0},
                                                     {"haveHorses", 1},
                                                     {"Pref_Water_Count", 3},
                                                     {"Pref_Food_Count", 0},
                                                     {"Pref_Milk_Bucket_Count", 2},
                                                     {"MilkProgressBar", 45},
                                                     {"Pref_Is_Sleeping", 1},
                                                     {"Pref_Audio_App", 1},
                                                     {"Time_Parse_Year", 2026},
                                                     {"Time_Parse_Month", 4},
                                                     {"Time_Parse_Day", 13},
                                                     {"Time_Parse_Hour", 13},
                                                     {"Time_Parse_Min", 2},
                                                     {"Time_Parse_Sec", 3}};
    // The fallback -999 matches no expected value, so a missing key cannot pass as a stored zero.
    // This matters for `havePigs` and the food count.
    for (const auto& [key, want] : ints) EXPECT_EQ(Store().GetInt(key, -999), want) << key;
    EXPECT_EQ(Store().GetString("Pref_Main_House"), "SI_House_2");
    EXPECT_EQ(Store().GetString("Pref_Main_Windmill"), "SI_Windmill_1");
    EXPECT_FALSE(Store().HasKey(P::PREF_COW_NAME)) << "the name is written only by its edit";
}

// The updates start from the defaults, so water is 0 + 66 and sleep 20 + 30. The clock stands
// still between save and load, so nothing is taken off for time away.
TEST_F(RecordTest, AFreshRecordLoadsWhatTheSaveWrote) {
    values->Initialize(*main);
    values->UpdateWaterPercent(66, true);
    values->UpdateSleepPercent(30, true);
    values->Coins = 77;
    values->XP = 42;
    values->Pigs = true;
    values->MilkBucketCount = 5;
    values->Windmill = "SI_Windmill_3";
    values->SavePrefs();

    // The second record has no displays connected, so its load must also manage with null text and
    // image pointers.
    CharacterValues& again = engine.CreateObject("Next_Main_Scene").AddComponent<CharacterValues>();
    again.Initialize(*main);
    EXPECT_EQ(again.WaterPercent, 66);
    EXPECT_EQ(again.SleepPercent, 50);
    EXPECT_EQ(again.Coins, 77);
    EXPECT_EQ(again.XP, 42);
    EXPECT_TRUE(again.Pigs);
    EXPECT_EQ(again.MilkBucketCount, 5);
    EXPECT_EQ(again.Windmill, "SI_Windmill_3");
}

// A loss of focus would save fields that were never loaded, and a regain would load before the
// record knows its scene. A missing level shows that no save ran.
TEST_F(RecordTest, FocusEventsBeforeInitializeAreIgnored) {
    engine.SendApplicationFocus(false);
    engine.SendApplicationFocus(true);
    EXPECT_FALSE(Store().HasKey(P::PREF_LEVEL));
    // A load writes this key on an empty store, which makes it a marker for one having run.
    EXPECT_FALSE(Store().HasKey("haveSkin1")) << "no load ran";
    EXPECT_FALSE(values->IsLoadPrefs);
}

// Losing focus stores the fields and the current time, and regaining it runs a full load against
// that time. An hour takes 60 from the water, so 90 becomes 30.
TEST_F(RecordTest, FocusLossSavesAndRegainReloadsWithTheDecayForTheTimeAway) {
    Store().SetInt(P::PREF_WATER_PERCENT, 90);
    values->Initialize(*main);
    values->Coins = 150;

    engine.SendApplicationFocus(false);
    EXPECT_EQ(Store().GetInt(P::PREF_COINS), 150);
    // This change is made after the save, so getting 150 back proves that the fields came from the
    // store.
    values->Coins = 1;  // replaced by the reload
    Clock().MoveClock(3600);
    engine.SendApplicationFocus(true);

    EXPECT_EQ(values->Coins, 150);
    EXPECT_EQ(values->WaterPercent, 30);
    // The reload shows the balance at once, without running the counter.
    EXPECT_EQ(values->textCoins->text, "150");
    EXPECT_TRUE(values->AlreadyRun);
}

// The time away and the time in frames are counted apart. 50 seconds of frames and 30 seconds away
// would pass the 60 second limit together, but the absence is less than one interval and the timer
// keeps its 50.
TEST_F(RecordTest, ShortFocusLossKeepsThePartialIntervalOfTheFrames) {
    Store().SetInt(P::PREF_WATER_PERCENT, 50);
    values->Initialize(*main);
    Frames(200, 0.25f);  // 50 s towards the next percent
    engine.SendApplicationFocus(false);
    Clock().MoveClock(30);
    engine.SendApplicationFocus(true);
    EXPECT_EQ(values->WaterPercent, 50) << "30 s away is no whole minute";
    EXPECT_FLOAT_EQ(values->timerDecreaseWater, 50);
    // 40 frames bring the timer to exactly 60 seconds, which is not yet enough, and one more frame
    // tips it over.
    Frames(40, 0.25f);
    EXPECT_EQ(values->WaterPercent, 50);
    Frames(1, 0.25f);
    EXPECT_EQ(values->WaterPercent, 49);
}

// Before a load the fields do not reflect the store, so saving them would replace the player's 500
// coins. The missing date shows that the quit wrote nothing at all.
TEST_F(RecordTest, QuitBeforeTheRecordWasLoadedLeavesTheStoreAlone) {
    Store().SetInt(P::PREF_LEVEL, 3);
    Store().SetInt(P::PREF_COINS, 500);
    engine.SendApplicationQuit();
    EXPECT_EQ(Store().GetInt(P::PREF_COINS), 500);
    EXPECT_EQ(Store().GetInt(P::PREF_LEVEL), 3);
    EXPECT_FALSE(Store().HasKey(P::PREF_DATE_YEAR));

    // Once loaded, the quit saves.
    values->Initialize(*main);
    values->Coins = 480;
    engine.SendApplicationQuit();
    EXPECT_EQ(Store().GetInt(P::PREF_COINS), 480);
    EXPECT_TRUE(Store().HasKey(P::PREF_DATE_YEAR));
}

// The stored level acts as a guard against an outdated record. When it is higher than the record's
// own, no key may be written, since a partial save would mix two states.
TEST_F(RecordTest, ASavedLevelAboveTheRecordsBlocksTheWholeSave) {
    values->Initialize(*main);
    values->Coins = 5;
    // The level is raised behind the record's back, after its load, so the record still holds
    // level 1.
    Store().SetInt(P::PREF_LEVEL, 2);
    values->SavePrefs();
    EXPECT_FALSE(Store().HasKey(P::PREF_COINS));
    EXPECT_EQ(Store().GetInt(P::PREF_LEVEL), 2);

    // The guard compares for strictly higher. Refusing an equal level would block the saves
    // between two level-ups.
    values->Level = 2;  // equal is fine
    values->SavePrefs();
    EXPECT_EQ(Store().GetInt(P::PREF_COINS), 5);
}

// --- Name and skin ---

TEST_F(RecordTest, TheNameIsShownAtLoadAndWrittenWhenItsEditEnds) {
    TempStoreFile file;
    Store().Open(file.Path());
    Store().SetString(P::PREF_COW_NAME, "Daisy");
    // The flush puts this name on disk, which gives the later reopening something to fall back to.
    Store().Save();
    GameObject& canvas = engine.CreateObject("Canvas_Main");
    canvas.AddComponent<Canvas>();
    GameObject& fieldObject = canvas.CreateChild("InputField_Cow_Name");
    fieldObject.AddComponent<RectTransform>();
    InputField& field = fieldObject.AddComponent<InputField>();
    field.textComponent = &MakeText(fieldObject, "Text");
    // The field is connected before the load, because the load is what copies the stored name into
    // it.
    values->inputFieldName = &field;
    values->Initialize(*main);
    EXPECT_EQ(field.GetText(), "Daisy");
    EXPECT_EQ(values->CowName, "Daisy");

    // Edit through the event system: select, clear, type, Enter.
    EventSystem& events = engine.Module<EventSystem>();
    Input& input = engine.Module<Input>();
    events.SetSelected(&fieldObject);
    // Five presses remove the five letters of the stored name.
    for (int i = 0; i < 5; ++i) input.QueueKey(KeyCode::Backspace);
    input.QueueText("Clover");
    input.QueueKey(KeyCode::Return);
    // The queued keys and text are all handled in this one frame, and Return ends the edit and
    // releases the focus.
    Frames(1);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(Store().GetString(P::PREF_COW_NAME), "Clover") << "written at once";

    // Killed before the next flush: the edit is lost; after a save it survives.
    Store().Abandon();
    Store().Open(file.Path());
    // Ending the edit changes the store in memory without flushing it, so the file still holds the
    // old name.
    EXPECT_EQ(Store().GetString(P::PREF_COW_NAME), "Daisy");
    // The selection is renewed to start a second edit. The field still holds the text of the first
    // one, because reopening the store does not touch it, so the added character gives the new
    // name.
    events.Deselect();
    events.SetSelected(&fieldObject);
    input.QueueText("!");
    input.QueueKey(KeyCode::Return);
    Frames(1);
    // The save does not write the name itself, but its flush carries the pending edit to disk.
    values->SavePrefs();
    Store().Abandon();
    Store().Open(file.Path());
    EXPECT_EQ(Store().GetString(P::PREF_COW_NAME), "Clover!");
}

// The number after the prefix of the given name picks the look, and anything that does not lead to
// a known look must leave the colours alone.
TEST_F(RecordTest, TheStoredSkinDressesTheCowAndAnUnknownOneLeavesIt) {
    GameObject& cow = engine.CreateObject("Cow");
    // The body starts black, so a colour set by the load can be told from the initial one.
    MeshRenderer& body = cow.AddComponent<MeshRenderer>(Primitive::Box, Color{0, 0, 0, 1});
    MeshRenderer& patch = cow.CreateChild("Patch").AddComponent<MeshRenderer>();
    values->cowRenderer = {&body};
    values->cowPatchRenderers = {&patch};
    Store().SetInt(P::PREF_COW_SKIN, 3);
    values->Initialize(*main);
    EXPECT_EQ(body.color, FindCowSkinLook(3)->body);
    EXPECT_EQ(patch.color, FindCowSkinLook(3)->patch);

    values->SetCowSkin("R_Cow_5");
    EXPECT_EQ(body.color, FindCowSkinLook(5)->body);
    // These cover a number without a look, a missing number, a negative one, one that is not a
    // number and a wrong prefix. The colour of skin 5 must survive them all, with no return to a
    // default.
    for (const char* unknown : {"R_Cow_12", "R_Cow_", "R_Cow_-1", "R_Cow_x", "Cow_1"}) {
        values->SetCowSkin(unknown);
        EXPECT_EQ(body.color, FindCowSkinLook(5)->body) << unknown;
    }
}

}  // namespace
}  // namespace mb
