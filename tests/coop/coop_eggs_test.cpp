// Eggs: when a chicken lays (by its stored date, checked only at its start and at a regain of
// focus), how the taken eggs fly to the counter, and their sale.
#include "coop_fixture.h"

#include <cmath>
#include <optional>

namespace mb {
namespace {

using P = MainPrefsCoop;

class CoopEggsTest : public CoopTest {};

// --- The egg button's attention animation and the sale ---

struct StockCase {
    int eggs;
    std::string_view state;
};
constexpr StockCase STOCK_CASES[] = {
    {0, P::ANIMATION_EGGS_IDLE},
    {2, P::ANIMATION_EGGS_IDLE},
    {3, P::ANIMATION_EGGS_LEFT_RIGHT},
    {7, P::ANIMATION_EGGS_LEFT_RIGHT},
};

TEST_F(CoopEggsTest, TheEggButtonCallsForASaleFromThreeEggsOn) {
    for (const StockCase& c : STOCK_CASES) {
        SCOPED_TRACE(c.eggs);
        Store().SetInt(P::PREF_EGGS, c.eggs);
        StartCoop();
        Seconds(0.3);
        EXPECT_EQ(TextOf(P::TEXT_EGGS), std::to_string(c.eggs));
        EXPECT_EQ(EggButtonState(), c.state);
    }
}

TEST_F(CoopEggsTest, TheThirdEggToLandStartsTheCall) {
    Store().SetInt(P::PREF_EGGS, 2);
    Store().SetString(EggKey(1), DateAgo(2 * HOUR));
    StartCoop();
    ASSERT_GE(EggsInNest(1), 1);
    Seconds(0.3);
    EXPECT_EQ(EggButtonState(), P::ANIMATION_EGGS_IDLE);
    RaiseAndLower(1);
    ASSERT_TRUE(RunUntil([&] { return Manager().Eggs >= 3; }, 2.0));
    Seconds(0.3);
    EXPECT_EQ(EggButtonState(), P::ANIMATION_EGGS_LEFT_RIGHT);
}

TEST_F(CoopEggsTest, SevenEggsSellForSevenCoinsAndTheCallStops) {
    Store().SetInt(P::PREF_EGGS, 7);
    Store().SetInt(MainPrefs::PREF_COINS, 90);
    StartCoop();
    Press(P::BUTTON_EGGS);
    Seconds(0.5);
    EXPECT_EQ(TextOf(CoopForms::TEXT_SELL_TITLE), "Sell 7 eggs for:");
    EXPECT_EQ(TextOf(CoopForms::TEXT_SELL_COINS), "7");
    Press(P::BUTTON_SELL_EGGS);
    Seconds(1.5);
    EXPECT_EQ(Manager().Coins, 97);
    EXPECT_EQ(Manager().Eggs, 0);
    EXPECT_EQ(TextOf(P::TEXT_COINS), "97");
    EXPECT_EQ(TextOf(P::TEXT_EGGS), "0");
    EXPECT_EQ(EggButtonState(), P::ANIMATION_EGGS_IDLE);
    EXPECT_FALSE(Manager().GetMain()->formsManager->IsFormOpened);
}

TEST_F(CoopEggsTest, NoEggsToSellIsAHintAndNothingElse) {
    Store().SetInt(P::PREF_EGGS, 0);
    Store().SetInt(MainPrefs::PREF_COINS, 90);
    StartCoop();
    Press(P::BUTTON_EGGS);
    Seconds(0.5);
    Press(P::BUTTON_SELL_EGGS);
    Frames(2);
    EXPECT_EQ(HintText(), "You don't have any eggs yet.");
    Seconds(1);
    EXPECT_EQ(Manager().Coins, 90);
    EXPECT_TRUE(Manager().GetMain()->formsManager->IsFormOpened);
}

// --- Laying by the stored date ---

struct AgeCase {
    double minutesAgo;
    bool lays;
};
constexpr AgeCase AGE_CASES[] = {{61, true}, {59, false}, {0, false}, {24 * 60, true}};

TEST_F(CoopEggsTest, AChickenLaysAtTheLoadOnlyOnceItsHourHasPassed) {
    for (const AgeCase& c : AGE_CASES) {
        SCOPED_TRACE(c.minutesAgo);
        Store().SetString(EggKey(1), DateAgo(c.minutesAgo * MINUTE));
        StartCoop();
        const int eggs = EggsInNest(1);
        if (c.lays) {
            EXPECT_TRUE(eggs == 1 || eggs == 2) << eggs;
            EXPECT_TRUE(Chicken(1).IsChickenEggsGenerated);
        } else {
            EXPECT_EQ(eggs, 0);
            EXPECT_FALSE(Chicken(1).IsChickenEggsGenerated);
        }
    }
}

TEST_F(CoopEggsTest, FiftyNineMinutesAndTenMoreInTheCoopStillLayNothing) {
    Store().SetString(EggKey(1), DateAgo(59 * MINUTE));
    StartCoop();
    StayInCoop(10 * MINUTE);
    EXPECT_EQ(EggsInNest(1), 0);
}

// Time in the open coop never lays; time away ends with an egg check at the regain.
struct AwayCase {
    const char* name;
    bool switchAway;
    bool lays;
};
constexpr AwayCase AWAY_CASES[] = {{"two hours in the coop", false, false},
                                   {"two hours in another app", true, true}};

TEST_F(CoopEggsTest, OnlyARegainOfFocusLooksForNewEggs) {
    for (const AwayCase& c : AWAY_CASES) {
        SCOPED_TRACE(c.name);
        Store().SetString(EggKey(1), DateAgo(0));
        StartCoop();
        ASSERT_EQ(EggsInNest(1), 0);
        if (c.switchAway)
            SwitchAway(2 * HOUR);
        else
            StayInCoop(2 * HOUR);
        const int eggs = EggsInNest(1);
        if (c.lays)
            EXPECT_TRUE(eggs == 1 || eggs == 2) << eggs;
        else
            EXPECT_EQ(eggs, 0);
    }
}

// Settling a chicken down restarts its hour even when there was nothing to take.
struct RestartCase {
    const char* name;
    bool lowered;
    bool lays;
};
constexpr RestartCase RESTART_CASES[] = {{"left alone", false, true},
                                         {"raised and lowered", true, false}};

TEST_F(CoopEggsTest, LoweringAnEmptyNestRestartsItsHour) {
    for (const RestartCase& c : RESTART_CASES) {
        SCOPED_TRACE(c.name);
        Store().SetString(EggKey(1), DateAgo(59 * MINUTE));
        StartCoop();
        ASSERT_EQ(EggsInNest(1), 0);
        std::string lowered;
        if (c.lowered) {
            RaiseAndLower(1);
            lowered = Chicken(1).LastTakenEggDate;
            const std::optional<DateTime> at = ParseDateText(lowered);
            ASSERT_TRUE(at);
            EXPECT_LT(std::fabs((Now() - *at).TotalSeconds()), 1.5) << lowered;
            Seconds(1.5);
            EXPECT_FALSE(Chicken(1).IsChickenUp);
        }
        // 40 minutes more: over the first hour, under the restarted one.
        SwitchAway(40 * MINUTE);
        const int eggs = EggsInNest(1);
        if (c.lays) {
            EXPECT_TRUE(eggs == 1 || eggs == 2) << eggs;
        } else {
            EXPECT_EQ(eggs, 0);
            // The focus loss saved the new date.
            EXPECT_EQ(Store().GetString(EggKey(1)), lowered);
        }
    }
}

// --- The flight ---

TEST_F(CoopEggsTest, TwoEggsFlyToTheCounterAFifthOfASecondApart) {
    // A lot is one or two eggs at random: reload until the nest holds two.
    Store().SetString(EggKey(1), DateAgo(2 * HOUR));
    Store().SetInt(P::PREF_EGGS, 0);
    for (int i = 0; i < 40 && (i == 0 || EggsInNest(1) != 2); ++i) StartCoop();
    ASSERT_EQ(EggsInNest(1), 2);
    const Vec3 target = Manager().transformEggTarget->GetTransform().Position();
    GameObject* first = Chicken(1).egg1Obj.Get();
    GameObject* second = Chicken(1).egg2Obj.Get();
    ASSERT_TRUE(first && second);
    const Vec3 secondStart = second->GetTransform().Position();
    Handle<GameObject> eggs[2] = {first, second};

    Tap(ColliderOf(1));
    Seconds(1.2);
    In().QueuePointerDown(TapPoint(ColliderOf(1)));
    Frames(1);
    const double lowered = engine.Time();
    In().QueuePointerUp(TapPoint(ColliderOf(1)));
    // When each egg counted, and where it was just before.
    std::optional<double> counted[2];
    Vec3 last[2];
    bool secondWaited = true;
    RunUntil(
        [&] {
            const int stock = Manager().Eggs;
            for (int k = 0; k < 2; ++k) {
                if (GameObject* e = eggs[k].Get()) last[k] = e->GetTransform().Position();
                if (!counted[k] && stock > k) counted[k] = engine.Time();
            }
            if (engine.Time() < lowered + 0.2 - 1e-6 && eggs[1].Get() &&
                Distance(eggs[1]->GetTransform().Position(), secondStart) > 1e-4f)
                secondWaited = false;
            return counted[1].has_value();
        },
        3.0);
    ASSERT_TRUE(counted[0] && counted[1]);
    EXPECT_TRUE(secondWaited) << "the second egg left before its 0.2 s";
    EXPECT_NEAR(*counted[1] - *counted[0], 0.2, FRAME + 1e-6);
    for (int k = 0; k < 2; ++k) {
        EXPECT_FALSE(eggs[k].Alive());
        EXPECT_LT(Distance(last[k], target), 0.5f) << "egg " << k << " ended far from the counter";
    }
    EXPECT_EQ(Manager().Eggs, 2);
    EXPECT_EQ(TextOf(P::TEXT_EGGS), "2");
    EXPECT_EQ(EggsInNest(1), 0);
}

// --- Dates the chicken cannot use ---

TEST_F(CoopEggsTest, AnUnreadableDateNeverCrashesAndNeverLays) {
    const char* texts[] = {"not a date", "", "2026-13-45 99:99:99", "\xff\xfe"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Store().SetString(EggKey(1), text);
        StartCoop();
        EXPECT_EQ(EggsInNest(1), 0);
        SwitchAway(2 * HOUR);
        EXPECT_EQ(EggsInNest(1), 0);
        // The coop's save leaves the text as it found it.
        EXPECT_EQ(Store().GetString(EggKey(1)), text);
    }
}

// The clock set back: the stored date lies ahead. The chicken's hour starts now, so no eggs come
// early, and none at every look either; an hour later it lays as usual.
TEST_F(CoopEggsTest, ADateAheadOfTheClockNeverPaysEarly) {
    Store().SetString(EggKey(1), FormatDateText(Now().AddDays(3)));
    StartCoop();
    EXPECT_EQ(EggsInNest(1), 0);
    for (int i = 0; i < 4; ++i) {
        SwitchAway(MINUTE);
        Frames(1);
        EXPECT_EQ(EggsInNest(1), 0);
    }
    SwitchAway(61 * MINUTE);
    Frames(1);
    const int eggs = EggsInNest(1);
    EXPECT_TRUE(eggs == 1 || eggs == 2) << eggs;
}

}  // namespace
}  // namespace mb
