// Attention cues on the real main scene: need buttons and circles, the shop button, the milk
// slider, the pop-ups at load and the games button's two looks, all through frames. The games
// form's entry check runs on a small form tree of its own.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "cow/cow_controller.h"
#include "mainscene_fixture.h"
#include "platform/engine/animator.h"
#include "ui/form_components.h"
#include "ui/ui_kit.h"
#include "yard/attention_cues.h"
#include "yard/main_content.h"

namespace mb {
namespace {

using P = MainPrefs;
using S = AttentionStates;

class AttentionTest : public MainSceneTest {
  protected:
    // Nothing asks for attention: needs at 50 %, a portion of each in stock, no bucket.
    void StoreCalmRecord() {
        Store().SetInt(P::PREF_WATER_PERCENT, 50);
        Store().SetInt(P::PREF_FOOD_PERCENT, 50);
        Store().SetInt(P::PREF_FUN_PERCENT, 50);
        Store().SetInt(P::PREF_SLEEP_PERCENT, 50);
        Store().SetInt(P::PREF_WATER_COUNT, 1);
        Store().SetInt(P::PREF_FOOD_COUNT, 1);
        Store().SetInt(P::PREF_MILK_BUCKET_COUNT, 0);
        Store().SetInt(P::PREF_COW_MILK_VALUE, 10);
    }

    // A stored date text `secondsAgo` before the scene's clock.
    std::string DateAgo(double secondsAgo) {
        return FormatDateText(engine.Module<Runtime>().Now().AddSeconds(-secondsAgo));
    }

    Animator& AnimatorOf(std::string_view name) {
        Animator* a = Object(name).GetComponent<Animator>();
        EXPECT_NE(a, nullptr) << name << " has no animator";
        if (!a) throw std::runtime_error("missing animator");
        return *a;
    }
    std::string StateOf(std::string_view name) {
        return AnimatorOf(name).GetCurrentStateInfo(0).name;
    }

    // Long waits in coarse frames; the wall clock moves with them.
    void RunSeconds(double seconds, float dt = 0.25f) {
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            engine.Module<Runtime>().MoveClock(dt);
            engine.RunFrame(dt);
        }
    }
    // Long enough for a 0.1 s cross-fade to end.
    void SettleFade() { Frames(12); }

    CowController& Cow() { return *Root().cowController; }
};

// --- Need buttons and their circles ---

class NeedThresholdTest : public AttentionTest, public ::testing::WithParamInterface<int> {};

TEST_P(NeedThresholdTest, ButtonsBounceBelowSixAndCirclesTurnRedBelowEight) {
    const int percent = GetParam();
    StoreCalmRecord();
    for (auto key :
         {P::PREF_WATER_PERCENT, P::PREF_FOOD_PERCENT, P::PREF_FUN_PERCENT, P::PREF_SLEEP_PERCENT})
        Store().SetInt(key, percent);
    StartScene();
    SettleFade();

    const bool bounce = percent < CharacterValues::MIN_BOUNCE_EFFECT;
    const bool red = percent < CharacterValues::MIN_PERCENT_RED_CIRCLE;
    for (std::string_view need : {"Water", "Food", "Fun", "Sleep"}) {
        SCOPED_TRACE(std::string(need) + " at " + std::to_string(percent));
        EXPECT_EQ(StateOf("Button_" + std::string(need)),
                  bounce ? S::BUTTON_UP_DOWN : S::BUTTON_IDLE);
        Image* circle = Object(std::string(need) + "_Background").GetComponent<Image>();
        const Color want = red ? Values().spriteRedCircle.color : Values().spriteGrayCircle.color;
        EXPECT_EQ(circle->color, want);
        // A red circle is a full ring; a grey one keeps the fill it was built with.
        if (red) {
            EXPECT_FLOAT_EQ(circle->FillAmount(), 1.0f);
        }
    }
    EXPECT_EQ(TextOf("Text_Water_Percent"), std::to_string(percent) + "%");
}

INSTANTIATE_TEST_SUITE_P(Edges, NeedThresholdTest, ::testing::Values(5, 6, 7, 8));

TEST_F(AttentionTest, DecayBelowSixStartsTheBounceWithoutRestartingIt) {
    StoreCalmRecord();
    Store().SetInt(P::PREF_WATER_PERCENT, 6);
    StartScene();
    SettleFade();
    EXPECT_EQ(StateOf("Button_Water"), S::BUTTON_IDLE);

    // Water loses a percent after 60 s.
    RunSeconds(60.5);
    SettleFade();
    EXPECT_EQ(TextOf("Text_Water_Percent"), "5%");
    EXPECT_EQ(StateOf("Button_Water"), S::BUTTON_UP_DOWN);

    // Further checks find the loop running and leave it alone.
    Animator& water = AnimatorOf("Button_Water");
    RunSeconds(2.0);
    const float before = water.GetCurrentStateInfo(0).normalizedTime;
    ASSERT_GT(before, 1.0f);
    Values().UpdateWaterPercent(1, false);
    Frames(1);
    EXPECT_FALSE(water.IsInTransition(0));
    EXPECT_GT(water.GetCurrentStateInfo(0).normalizedTime, before);
    EXPECT_EQ(StateOf("Button_Water"), S::BUTTON_UP_DOWN);
}

TEST_F(AttentionTest, SleepingCowCalmsEveryButtonUntilItWakes) {
    StoreCalmRecord();
    Store().SetInt(P::PREF_IS_SLEEPING, 1);
    Store().SetInt(P::PREF_WATER_PERCENT, 0);
    Store().SetInt(P::PREF_SLEEP_PERCENT, 3);
    Store().SetInt(P::PREF_WATER_COUNT, 0);
    Store().SetInt(P::PREF_COW_MILK_VALUE, 100);
    StartScene();
    SettleFade();
    for (auto name : {"Button_Water", "Button_Food", "Button_Fun", "Button_Sleep", "Button_Shop"})
        EXPECT_EQ(StateOf(name), S::BUTTON_IDLE) << name;
    EXPECT_EQ(StateOf("Milk_Panel"), S::SLIDER_MILK_IDLE);

    // The wake-up clears the sleep and runs the sleep rule, which wakes the others.
    Values().IsSleeping = false;
    Values().CheckForSleepBounce();
    SettleFade();
    EXPECT_EQ(StateOf("Button_Water"), S::BUTTON_UP_DOWN);
    EXPECT_EQ(StateOf("Button_Food"), S::BUTTON_IDLE);
    EXPECT_EQ(StateOf("Button_Sleep"), S::BUTTON_UP_DOWN);
    EXPECT_EQ(StateOf("Button_Shop"), S::BUTTON_UP_DOWN);
    EXPECT_EQ(StateOf("Milk_Panel"), S::SLIDER_MILK_LEFT_RIGHT);
}

// --- Milk slider and shop button ---

TEST_F(AttentionTest, FullMilkWigglesUntilMilkingAndStaysCalmAfterIt) {
    StoreCalmRecord();
    Store().SetInt(P::PREF_COW_MILK_VALUE, 100);
    StartScene();
    SettleFade();
    EXPECT_EQ(StateOf("Milk_Panel"), S::SLIDER_MILK_LEFT_RIGHT);
    EXPECT_EQ(TextOf("Text_Cow_Milk_Percent"), "100%");

    // Milking start runs the sleep rule with the milking flag set: everything calms.
    Cow().IsStartMilking = true;
    Values().CheckForSleepBounce();
    SettleFade();
    EXPECT_EQ(StateOf("Milk_Panel"), S::SLIDER_MILK_IDLE);

    // Milking stop: half the milk is in the bucket and the flag is clear again.
    Values().UpdateCowMilkPercent(50, false);
    Cow().IsStartMilking = false;
    Values().CheckForBounceSliderMilk();
    Values().CheckForSleepBounce();
    SettleFade();
    EXPECT_EQ(StateOf("Milk_Panel"), S::SLIDER_MILK_IDLE);
    EXPECT_EQ(TextOf("Text_Cow_Milk_Percent"), "50%");
}

TEST_F(AttentionTest, ShopBouncesWhileSomethingIsToBuyOrToSell) {
    StoreCalmRecord();
    StartScene();
    SettleFade();
    EXPECT_EQ(StateOf("Button_Shop"), S::BUTTON_IDLE);

    // A milking fills a bucket, and its stop checks the shop.
    Values().MilkBucketCount = 1;
    Values().CheckForBounceShopButton(Cow().animatorShop.Get());
    SettleFade();
    EXPECT_EQ(StateOf("Button_Shop"), S::BUTTON_UP_DOWN);

    // Selling the bucket calms it again.
    Values().MilkBucketCount = 0;
    Values().CheckForBounceShopButton(Cow().animatorShop.Get());
    SettleFade();
    EXPECT_EQ(StateOf("Button_Shop"), S::BUTTON_IDLE);

    // An empty stock is something to buy; the water and food updates check the shop.
    Values().FoodCount = 0;
    Values().UpdateFoodPercent(0, true);
    SettleFade();
    EXPECT_EQ(StateOf("Button_Shop"), S::BUTTON_UP_DOWN);
}

TEST_F(AttentionTest, ShopStartsBouncingAtLoadWithNoWaterInStock) {
    StoreCalmRecord();
    Store().SetInt(P::PREF_WATER_COUNT, 0);
    StartScene();
    SettleFade();
    EXPECT_EQ(StateOf("Button_Shop"), S::BUTTON_UP_DOWN);
}

// --- Pop-ups at load ---

TEST_F(AttentionTest, LoadPopsEveryPercentOnceAndTheyComeBackToRest) {
    StoreCalmRecord();
    StartScene();
    SettleFade();
    for (auto name : {"Popup_Water_Percent", "Popup_Food_Percent", "Popup_Fun_Percent",
                      "Popup_Sleep_Percent", "Popup_XP_Percent"})
        EXPECT_EQ(StateOf(name), CowController::ANIM_PERCENT_POPUP_ONCE) << name;
    // The pop grows the label about its centre.
    EXPECT_GT(Object("Popup_Water_Percent").GetTransform().LocalScale().x, 1.1f);

    RunSeconds(1.5, FRAME);
    for (auto name : {"Popup_Water_Percent", "Popup_XP_Percent"}) {
        EXPECT_EQ(StateOf(name), "Popup_Rest") << name;
        EXPECT_FLOAT_EQ(Object(name).GetTransform().LocalScale().x, 1.0f) << name;
    }
}

TEST_F(AttentionTest, SleepingCowKeepsItsSleepPopupOutOfTheLoadPop) {
    StoreCalmRecord();
    Store().SetInt(P::PREF_IS_SLEEPING, 1);
    StartScene();
    SettleFade();
    EXPECT_EQ(StateOf("Popup_Water_Percent"), CowController::ANIM_PERCENT_POPUP_ONCE);
    EXPECT_NE(StateOf("Popup_Sleep_Percent"), CowController::ANIM_PERCENT_POPUP_ONCE);
}

// --- The games button ---

TEST_F(AttentionTest, GamesButtonLooksAgainAfterItsLevelsWait) {
    StoreCalmRecord();
    Store().SetInt(P::PREF_LEVEL, 12);
    Store().SetString(P::PREF_LAST_SAVED_FARM_DATE, DateAgo(8 * 60));
    Store().SetString(P::PREF_FIRST_EGG_DATE, DateAgo(30 * 60));
    StartScene();
    SettleFade();
    EXPECT_EQ(StateOf("Button_Games"), S::BUTTON_IDLE);

    // Level 12 waits 600 s (the egg hour is 1802 s away); the farm is then 18 minutes old.
    RunSeconds(598);
    EXPECT_EQ(StateOf("Button_Games"), S::BUTTON_IDLE);
    RunSeconds(3);
    SettleFade();
    EXPECT_EQ(StateOf("Button_Games"), S::BUTTON_UP_DOWN);
    EXPECT_FALSE(Values().iCheckForBounceGames.IsRunning());
}

TEST_F(AttentionTest, GamesButtonLooksAgainWhenTheEggHourIsOver) {
    StoreCalmRecord();
    Store().SetInt(P::PREF_LEVEL, 12);
    Store().SetString(P::PREF_LAST_SAVED_FARM_DATE, DateAgo(5 * 60));
    Store().SetString(P::PREF_FIRST_EGG_DATE, DateAgo(59 * 60 + 30));
    StartScene();
    SettleFade();
    EXPECT_EQ(StateOf("Button_Games"), S::BUTTON_IDLE);

    // 30 s to the hour plus 2 (cut to whole seconds, and the load came a frame after the
    // date was written): not the level's 600 s.
    RunSeconds(30.5, FRAME);
    EXPECT_EQ(StateOf("Button_Games"), S::BUTTON_IDLE);
    RunSeconds(2.0, FRAME);
    SettleFade();
    EXPECT_EQ(StateOf("Button_Games"), S::BUTTON_UP_DOWN);
}

TEST_F(AttentionTest, FocusRegainReplacesTheGamesButtonRoutine) {
    StoreCalmRecord();
    Store().SetInt(P::PREF_LEVEL, 12);
    Store().SetString(P::PREF_LAST_SAVED_FARM_DATE, DateAgo(8 * 60));
    Store().SetString(P::PREF_FIRST_EGG_DATE, DateAgo(30 * 60));
    StartScene();
    const RoutineHandle first = Values().iCheckForBounceGames;
    ASSERT_TRUE(first.IsRunning());

    engine.SendApplicationFocus(false);
    engine.SendApplicationFocus(true);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(Values().iCheckForBounceGames.IsRunning());
    EXPECT_FALSE(Values().iCheckForBounceGames == first);
}

// The timetable behind both looks: what the button gets and how long the routine waits.
TEST(GamesButtonLook, FollowsTheCoopHourAndTheLevelsFarmMinutes) {
    using B = GamesButtonLook::Button;
    struct Case {
        double eggMinutes, farmMinutes;
        int level;
        B button;
        double wait;
    } cases[] = {
        {61, 0, 12, B::Bounce, 120},        // eggs due
        {-5, 0, 30, B::Bounce, 120},        // egg date ahead
        {0, 1.5, 2, B::Bounce, 120},        // first levels: any farm minute over one
        {0, 1.0, 1, B::Rest, 120},          // exactly one minute is not over one
        {0, 90, 0, B::Rest, 120},           // below level 1 nothing but rest
        {0, 3, 3, B::Bounce, 180},          // 3-9: three minutes, at once
        {0, 2.9, 9, B::Unchanged, 180},     //
        {0, 9.9, 14, B::Unchanged, 600},    // 10-14
        {0, 15, 21, B::Bounce, 900},        // 15-21
        {0, 21.9, 51, B::Unchanged, 1320},  // 22-51
        {0, 51.9, 52, B::Unchanged, 1800},  // 52 and above wait their 52 minutes
        {0, 52, 90, B::Bounce, 1800},       //
        {30, 8, 12, B::Unchanged, 600},     // the egg hour is further away than the wait
        {59.5, 5, 12, B::Unchanged, 32},    // the egg hour ends first: 30 s plus 2
        {59.99, 0.5, 1, B::Rest, 2},        // never less than the margin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("eggs " + std::to_string(c.eggMinutes) + " min, farm " +
                     std::to_string(c.farmMinutes) + " min, level " + std::to_string(c.level));
        const GamesButtonLook look =
            LookAtGamesButton(c.eggMinutes * 60, c.farmMinutes * 60, c.level);
        EXPECT_EQ(look.button, c.button);
        EXPECT_DOUBLE_EQ(look.waitSeconds, c.wait);
    }
}

// --- The games form's entries ---

// A games form as its template lays it out: the coop entry's animator in slot 0, the farm's in 1.
class GamesFormTest : public AttentionTest {
  protected:
    void BuildForm() {
        GameObject& root = engine.CreateObject("Form_Games");
        form = &root.AddComponent<FormComponents>();
        for (auto name : {"Game_Coop", "Game_Farm"}) {
            Animator& a = root.CreateChild(name).AddComponent<Animator>(ButtonController());
            form->animatorComponents.emplace_back(&a);
        }
    }
    FormComponents* form = nullptr;
};

TEST_F(GamesFormTest, EntriesBounceWhenEggsOrCropsAreLikelyWaiting) {
    StoreCalmRecord();
    StartScene();
    struct Case {
        double eggMinutes, farmMinutes;
        int level;
        bool coop, farm;
    } cases[] = {
        {61, 0, 1, true, false},
        {-1, 0, 1, true, false},
        {59, 1.5, 2, false, true},
        {10, 0.9, 2, false, false},
        {10, 3, 9, false, true},
        {10, 9.9, 10, false, false},
        {10, 15, 15, false, true},
        {10, 21.9, 22, false, false},
        {10, 22, 51, false, true},
        // From level 52 the entry asks after 30 minutes, the games button after 52.
        {10, 30, 52, false, true},
        {10, 29.9, 60, false, false},
        {90, 40, 99, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("eggs " + std::to_string(c.eggMinutes) + " min, farm " +
                     std::to_string(c.farmMinutes) + " min, level " + std::to_string(c.level));
        BuildForm();
        Values().Level = c.level;
        Values().FirstEggDate = DateAgo(c.eggMinutes * 60);
        Values().LastSavedFarmDate = DateAgo(c.farmMinutes * 60);
        Values().CheckForBounceGamesFormEntries(*form);
        SettleFade();
        EXPECT_EQ(StateOf("Game_Coop"), c.coop ? S::BUTTON_UP_DOWN : S::BUTTON_IDLE);
        EXPECT_EQ(StateOf("Game_Farm"), c.farm ? S::BUTTON_UP_DOWN : S::BUTTON_IDLE);
        engine.Destroy(form->GetGameObject());
        Frames(1);
    }
}

TEST_F(GamesFormTest, LevelFiftyTwoFarmBouncesInTheFormButNotOnTheButton) {
    StoreCalmRecord();
    Store().SetInt(P::PREF_LEVEL, 52);
    Store().SetString(P::PREF_LAST_SAVED_FARM_DATE, DateAgo(40 * 60));
    Store().SetString(P::PREF_FIRST_EGG_DATE, DateAgo(10 * 60));
    StartScene();
    BuildForm();
    Values().CheckForBounceGamesFormEntries(*form);
    SettleFade();
    EXPECT_EQ(StateOf("Game_Farm"), S::BUTTON_UP_DOWN);
    EXPECT_EQ(StateOf("Game_Coop"), S::BUTTON_IDLE);
    EXPECT_EQ(StateOf("Button_Games"), S::BUTTON_IDLE);
}

TEST_F(GamesFormTest, UnreadableDatesCountAsNow) {
    StoreCalmRecord();
    StartScene();
    BuildForm();
    Values().Level = 12;
    Values().FirstEggDate = "not a date";
    Values().LastSavedFarmDate = "2026-13-40 99:00:00";
    Values().CheckForBounceGamesFormEntries(*form);
    EXPECT_DOUBLE_EQ(Values().IndicatorGamesButtonLogic(), 600);
    SettleFade();
    EXPECT_EQ(StateOf("Game_Coop"), S::BUTTON_IDLE);
    EXPECT_EQ(StateOf("Game_Farm"), S::BUTTON_IDLE);
    EXPECT_EQ(StateOf("Button_Games"), S::BUTTON_IDLE);
}

}  // namespace
}  // namespace mb
