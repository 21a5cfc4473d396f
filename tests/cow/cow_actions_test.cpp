// Drinking, eating, touches, the idle loop and the form gate, on the real main scene.
#include <set>
#include <string>

#include "cow_fixture.h"
#include "ui/forms_manager.h"

namespace mb {
namespace {

using C = CowController;

// --- Drinking and eating ---

struct DrinkCase {
    const char* name;
    int water;
    int portions;
    bool drinks;
    // An empty hint means that no hint may be shown.
    std::string_view hint;
};

class CowDrinkTest : public CowTest, public ::testing::WithParamInterface<DrinkCase> {};

TEST_P(CowDrinkTest, PortionAndThirstDecide) {
    const DrinkCase& c = GetParam();
    StartScene();
    SetWater(c.water);
    Values().WaterCount = c.portions;
    Press("Button_Water");

    // Read right after the press: the decision to drink is made with the press, not when the
    // animation ends.
    EXPECT_EQ(Cow().IsCowDrink, c.drinks);
    EXPECT_EQ(HintText(), c.hint);
    if (c.drinks) {
        // The portion is taken at the start of the drink, while the water reaches 100 only by the
        // time the cow is idle again.
        EXPECT_EQ(Values().WaterCount, c.portions - 1);
        EXPECT_EQ(StateOf(Cow().animatorUncle.Get()), C::ANIMATION_GO_GIVE_WATER_FOOD);
        ASSERT_TRUE(UntilIdle());
        EXPECT_EQ(Values().WaterPercent, 100);
        EXPECT_EQ(StateOf(Cow().animatorChest.Get()), C::ANIMATION_TAKE_WATER_FOOD);
    } else {
        EXPECT_EQ(Values().WaterCount, c.portions) << "a refused drink uses no portion";
        // The cow's reject animation is expected only when a portion was there to refuse; without
        // one the player is told to buy.
        if (c.portions > 0) {
            EXPECT_TRUE(RunUntil([&] { return CowState() == C::COW_REJECT; }, 1));
        }
        EXPECT_EQ(Values().WaterPercent, c.water);
    }
}

// 92 and 93 are the two sides of the thirst limit. At 95 with no portion both reasons to refuse
// apply, and the buy hint wins, so the portion is checked before the thirst. The names become part
// of the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Water, CowDrinkTest,
    ::testing::Values(DrinkCase{"Thirsty92", 92, 1, true, ""},
                      DrinkCase{"NotThirsty93", 93, 1, false, Hint::HINT_THIRSTY},
                      DrinkCase{"NoPortionAt95", 95, 0, false, Hint::HINT_BUY_WATER},
                      DrinkCase{"NoPortionThirsty", 10, 0, false, Hint::HINT_BUY_WATER}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CowTest, FoodRefusalsUseTheirOwnHints) {
    StartScene();
    // First a portion but no hunger, then hunger but no portion, so each refusal has a single
    // cause and its own hint.
    SetFood(93);
    Values().FoodCount = 1;
    Press("Button_Food");
    EXPECT_EQ(HintText(), Hint::HINT_HUNGRY);
    EXPECT_EQ(Values().FoodCount, 1);
    Values().FoodCount = 0;
    SetFood(20);
    Press("Button_Food");
    EXPECT_EQ(HintText(), Hint::HINT_BUY_FOOD);
    EXPECT_FALSE(Cow().IsCowEat);
}

TEST_F(CowTest, WaterPressedWhileDrinkingChangesNothingVisible) {
    StartScene();
    SetWater(40);
    Values().WaterCount = 2;
    Press("Button_Water");
    Seconds(0.6);  // the pop-up has settled into its held state
    Animator* popup = Cow().animatorWaterPercentPopup.Get();
    const std::string popupBefore = StateOf(popup);
    // The pop-up must not be in the one-shot state before the second press; otherwise an unwanted
    // restart could not be told from no change.
    ASSERT_NE(popupBefore, C::ANIM_PERCENT_POPUP_ONCE);

    Press("Button_Water");
    Frames(2);
    EXPECT_EQ(StateOf(popup), popupBefore);
    EXPECT_NE(StateOf(popup), C::ANIM_PERCENT_POPUP_ONCE);
    EXPECT_EQ(Values().WaterCount, 1) << "only the first press used a portion";
    EXPECT_EQ(HintText(), "");
    EXPECT_TRUE(Cow().IsCowDrink);
}

TEST_F(CowTest, DrinkingRaisesWaterAboutTenPercentASecond) {
    StartScene();
    SetWater(50);
    Press("Button_Water");
    // At ten percent a second, two seconds take 50 to about 70. The bounds of 66 and 72 leave room
    // for a delay at the start and for the length of a frame.
    Seconds(2);
    EXPECT_GE(Values().WaterPercent, 66);
    EXPECT_LE(Values().WaterPercent, 72);
    ASSERT_TRUE(UntilIdle());
    EXPECT_EQ(Values().WaterPercent, 100);
}

TEST_F(CowTest, EatingFromZeroGivesTwentyXP) {
    StartScene();
    // Steps left over from earlier would move the points, so the count has to start at 0.
    ASSERT_EQ(Cow().tempIncreaseXP, 0);
    SetFood(0);
    const int xp = Values().XP;
    const int level = Values().Level;
    Press("Button_Food");
    ASSERT_TRUE(Cow().IsCowEat);
    ASSERT_TRUE(UntilIdle(30));
    EXPECT_EQ(Values().FoodPercent, 100);
    // 100 steps at five steps a point make 20. The level term covers a level-up during the meal:
    // from XP 90 to the next level's XP 10 it gives 100 + 10 - 90 = 20.
    EXPECT_EQ((Values().Level - level) * 100 + Values().XP - xp, 20);
    EXPECT_EQ(Cow().tempIncreaseXP, 0);
    EXPECT_EQ(Values().FoodCount, 0);
}

// The count of steps towards the next XP point carries from a drink to the next meal.
TEST_F(CowTest, XPStepCountCarriesFromDrinkToMeal) {
    StartScene();
    const int xp = Values().XP;
    // 92 is the highest value at which the cow still drinks, and it leaves 8 steps to 100, which
    // five does not divide, so a remainder has to be carried.
    SetWater(92);
    Press("Button_Water");
    ASSERT_TRUE(UntilIdle());
    EXPECT_EQ(Values().XP - xp, 1);  // 8 steps: one point, three carried
    EXPECT_EQ(Cow().tempIncreaseXP, 3);

    SetFood(92);
    Press("Button_Food");
    ASSERT_TRUE(UntilIdle());
    EXPECT_EQ(Values().XP - xp, 3);  // 3 + 8 steps: two more points
    EXPECT_EQ(Cow().tempIncreaseXP, 1);
}

TEST_F(CowTest, EatingAddsMilkAndDrinkingOnlyOnEvenSteps) {
    StartScene();
    SetMilk(0);
    SetFood(0);
    Press("Button_Food");
    ASSERT_TRUE(UntilIdle(30));
    const int fromFood = Values().CowMilkPercent;
    EXPECT_GT(fromFood, 60);  // 100 steps of 0..3: about 150, clamped
    // Milk goes back to 0 so that the second measurement holds only what the drink adds.
    SetMilk(0);
    SetWater(0);
    Values().WaterCount = 1;
    Press("Button_Water");
    ASSERT_TRUE(UntilIdle(30));
    // 50 even steps of 0 or 1.
    EXPECT_GE(Values().CowMilkPercent, 10);
    // 50 is the most that 50 steps of at most 1 can add. The average is about 25, so the lower
    // bound of 10 leaves wide room for chance.
    EXPECT_LE(Values().CowMilkPercent, 50);
}

// Focus lost mid-drink: the save holds the water reached; the drink goes on after the return.
TEST_F(CowTest, FocusLostWhileDrinkingSavesTheWaterReached) {
    StartScene();
    SetWater(30);
    Press("Button_Water");
    Seconds(2);
    const int reached = Values().WaterPercent;
    // Both guards make sure that the drink is really under way; at 30 or at 100 the saved number
    // would prove nothing.
    ASSERT_GT(reached, 30);
    ASSERT_LT(reached, 100);
    engine.SendApplicationFocus(false);
    // The fallback of -1 makes the check fail if losing the focus saved nothing.
    EXPECT_EQ(Store().GetInt(MainPrefs::PREF_WATER_PERCENT, -1), reached);
    engine.SendApplicationFocus(true);
    Frames(1);
    EXPECT_TRUE(Cow().IsCowDrink);
    ASSERT_TRUE(UntilIdle());
    EXPECT_EQ(Values().WaterPercent, 100);
}

// --- Touches ---

struct TouchCase {
    const char* zone;
    std::string_view state;
    // Some zones pick one of two sounds, so the sound played only has to be in the set.
    std::set<std::string> sounds;
};

class CowTouchTest : public CowTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(CowTouchTest, ZoneStartsItsReaction) {
    const TouchCase& c = GetParam();
    StartScene();
    Seconds(0.5);
    // Taken before the tap to show at the end that a touch gives no XP or coins and costs no
    // water.
    const int xp = Values().XP, coins = Values().Coins, water = Values().WaterPercent;
    Tap(c.zone);
    EXPECT_TRUE(Cow().IsCowTouched);
    EXPECT_TRUE(c.sounds.count(LastSound())) << LastSound();
    ASSERT_TRUE(RunUntil([&] { return CowState() == c.state; }, 1));
    ASSERT_TRUE(UntilIdle(5));
    // The busy flags may clear before the animator has moved on, so ten more frames pass before
    // the breathing state is checked.
    Frames(10);
    // rfind with position 0 looks at the start of the string only, so 0 means that the state's
    // name begins with Breath_.
    EXPECT_EQ(CowState().rfind("Breath_", 0), 0u) << CowState();
    EXPECT_EQ(Values().XP, xp);
    EXPECT_EQ(Values().Coins, coins);
    EXPECT_EQ(Values().WaterPercent, water);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, CowTouchTest,
    ::testing::Values(
        TouchCase{"Collider_Head", C::COW_TOUCH_HEAD, {"moo_head_1", "moo_head_2"}},
        TouchCase{"Collider_Kick", C::COW_TOUCH_KICK, {"moo_kick"}},
        TouchCase{"Collider_Tickle", C::COW_TOUCH_TICKLE, {"moo_tickle_1", "moo_tickle_2"}},
        TouchCase{"Collider_Stumble", C::COW_TOUCH_STUMBLE, {"moo_stumble_1", "moo_stumble_2"}}),
    [](const auto& info) { return std::string(info.param.zone); });

TEST_F(CowTest, TouchWhileBusyIsIgnored) {
    StartScene();
    // From 80 the drink has 20 percent to go, about two seconds, so the cow is still busy during
    // both taps.
    SetWater(80);
    Press("Button_Water");
    Tap("Collider_Head");
    EXPECT_FALSE(Cow().IsCowTouched);
    Tap("Collider_Kick");
    EXPECT_FALSE(Cow().IsCowTouched);
}

TEST_F(CowTest, TapOnTheYardOrThroughAButtonIsNoTouch) {
    StartScene();
    // A button over the cow's screen area takes the press for itself.
    Press("Button_Level_Circle");
    EXPECT_FALSE(Cow().IsCowTouched);
    // The meadow has a collider of its own name.
    Vec3 s = Camera::Main(engine)->WorldToScreenPoint({3, 0, -3});
    // The point on the ground is projected to the screen, and press and release go into separate
    // frames, so that the tap passes through the input like a real one.
    engine.Module<Input>().QueuePointerDown({s.x, s.y});
    Frames(1);
    engine.Module<Input>().QueuePointerUp({s.x, s.y});
    Frames(1);
    // This asks for more than IsCowTouched: the tap must not have started any other action of the
    // cow either.
    EXPECT_FALSE(Cow().IsCowDoSomething());
}

// --- Idle ---

TEST_F(CowTest, IdleLoopKeepsDrawingBreaths) {
    StartScene();
    std::set<std::string> seen;
    // 2400 frames leave time for many breaths. At least three different states must turn up, so a
    // loop stuck on one breath fails, and so does a state that is no breath.
    for (int i = 0; i < 60 * 40; ++i) {
        Frames(1);
        seen.insert(CowState());
    }
    for (const std::string& s : seen) EXPECT_EQ(s.rfind("Breath", 0), 0u) << s;
    EXPECT_GE(seen.size(), 3u);
}

// --- XP pop-up ---

TEST_F(CowTest, LevelCircleAlwaysPopsTheXPPercent) {
    StartScene();
    Seconds(2);
    Press("Button_Level_Circle");
    Frames(8);
    // Without an XP gain the press plays the one-shot animation; a gain during a drink uses the
    // in, idle and out states instead, as the next test shows.
    EXPECT_EQ(StateOf(Cow().animatorXPPercentPopup.Get()), C::ANIM_PERCENT_POPUP_ONCE);
}

TEST_F(CowTest, XPGainHoldsThePopupUntilTheDrinkEnds) {
    StartScene();
    Seconds(2);
    SetWater(50);
    Press("Button_Water");
    Seconds(1);  // five steps: the first XP point
    Frames(30);
    Animator* popup = Cow().animatorXPPercentPopup.Get();
    const std::string during = StateOf(popup);
    // The pop-up may still be coming in or may already be held, so both states are accepted.
    EXPECT_TRUE(during == C::ANIM_PERCENT_POPUP_IN || during == C::ANIM_PERCENT_POPUP_IDLE)
        << during;
    ASSERT_TRUE(UntilIdle());
    // The pop-up leaves only once the cow is idle, so its out state is awaited after UntilIdle and
    // for a short time.
    EXPECT_TRUE(RunUntil([&] { return StateOf(popup) == C::ANIM_PERCENT_POPUP_OUT; }, 0.3));
}

// --- Form gate ---

class CowGateTest : public CowTest {
  protected:
    // An empty template stands in for the shop, so these tests see whether the form is let through
    // and need nothing of its content. It is put into formTemplates after StartScene, since the
    // forms manager comes with the scene.
    void SetUp() override {
        engine.RegisterTemplate("Test_Shop_Form", [](GameObject&) {});
        StartScene();
        Root().formsManager->formTemplates[FormsManager::FORM_SHOP] = "Test_Shop_Form";
    }
    bool ShopOpen() { return Root().formsManager->IsFormOpened; }
};

// Drinking blocks the shop silently, while milking, in the next test, blocks it with a hint.
TEST_F(CowGateTest, ShopWhileDrinkingNeitherOpensNorHints) {
    SetWater(60);
    Press("Button_Water");
    Press("Button_Shop");
    EXPECT_FALSE(ShopOpen());
    EXPECT_EQ(HintText(), "");
}

TEST_F(CowGateTest, ShopWhileMilkingHintsAndStaysShut) {
    SetMilk(60);
    Press("Button_Milk_Bucket");
    Press("Button_Shop");
    EXPECT_FALSE(ShopOpen());
    EXPECT_EQ(HintText(), Hint::HINT_TEXT_THE_COW_IS_MILKING);
}

TEST_F(CowGateTest, ShopOpensWhileTheCowSleepsOrIdles) {
    Press("Button_Shop");
    EXPECT_TRUE(ShopOpen());
    // The first form is closed and a frame passes, otherwise the second check could pass on the
    // form that was opened before the cow went to sleep.
    Root().formsManager->HideFormFast();
    Frames(1);
    Press("Button_Sleep");
    Press("Button_Shop");
    EXPECT_TRUE(ShopOpen());
}

}  // namespace
}  // namespace mb
