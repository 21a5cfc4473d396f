/*
 * Checks that a house or windmill chosen in the shop replaces the model standing in the yard, and
 * that taps drive the windmill's speed, wind and sound. The purchase tests fill the store first,
 * because StartWith starts the scene from it; OpenHouses then goes through the shop's second page,
 * and a press is judged by coins, hint, store and yard model. The rotor tests read the yard's
 * WMSpeed and advance time in frames, 60 to the second.
 */
#include <cmath>
#include <string>

#include "platform/engine/particles.h"
#include "shop/shop_fixture.h"

namespace mb {
namespace {

using P = MainPrefs;

bool InYard(Engine& engine, std::string_view model) {
    return engine.Find(std::string(model) + "(Clone)") != nullptr;
}

TEST_F(ShopTest, FreshYardShowsTheDefaultModelsOwnedInTheHousesShop) {
    StartWith(0, 1);
    EXPECT_TRUE(InYard(engine, "House_Model_0"));
    EXPECT_TRUE(InYard(engine, "Windmill_Model_0"));
    OpenHouses();
    EXPECT_TRUE(ShowsOwned("SI_House_0"));
    EXPECT_TRUE(ShowsOwned("SI_Windmill_0"));
    EXPECT_FALSE(ShowsOwned("SI_House_1"));
    EXPECT_FALSE(ShowsOwned("SI_Windmill_2"));
}

TEST_F(ShopTest, HouseNeedsItsLevelThenIsBoughtAndStandsInTheYard) {
    const int price = HOUSES_FORM_PRICES.houses[1];
    StartWith(price, 9);
    OpenHouses();
    Press("SI_House_1");
    EXPECT_EQ(HintText(), "Level 10 is required to buy this house.");
    EXPECT_EQ(Values().Coins, price);
    EXPECT_TRUE(InYard(engine, "House_Model_0"));

    // Level 9 becomes 10, exactly the level the hint named, so reaching the bound is enough.
    Values().UpdateLevel(1, true);
    const int buys = Played("buy");
    Press("SI_House_1");
    EXPECT_EQ(Values().Coins, 0);
    EXPECT_EQ(Played("buy"), buys + 1);
    EXPECT_EQ(Store().GetInt("SI_House_1", 0), 1);
    EXPECT_EQ(Values().House, "SI_House_1");
    EXPECT_TRUE(ShowsOwned("SI_House_1"));
    // The yard is checked a frame later, when the old model must be gone from the holder as well
    // as the new one present.
    Frames(1);
    EXPECT_TRUE(InYard(engine, "House_Model_1"));
    EXPECT_FALSE(InYard(engine, "House_Model_0"));
    EXPECT_EQ(Object(MainSceneNames::HOUSE_PLACE).GetTransform().ChildCount(), 1u);
}

TEST_F(ShopTest, HouseWithoutEnoughCoinsIsTheCoinHint) {
    // Level 30 has to satisfy the level rule here, or the level hint would appear instead of the
    // coin hint.
    StartWith(HOUSES_FORM_PRICES.houses[2] - 1, 30);
    OpenHouses();
    Press("SI_House_2");
    EXPECT_EQ(HintText(), Hint::HINT_TEXT_NOT_ENOUGH_COINS);
    EXPECT_EQ(Store().GetInt("SI_House_2", 0), 0);
    EXPECT_TRUE(InYard(engine, "House_Model_0"));
}

TEST_F(ShopTest, OwnedWindmillIsOnlySelectedWithoutChargeOrSound) {
    Saved("SI_Windmill_2", 1);
    Store().SetString(P::PREF_MAIN_WINDMILL, "SI_Windmill_2");
    StartWith(5000, 1);
    EXPECT_TRUE(InYard(engine, "Windmill_Model_2"));
    OpenHouses();
    EXPECT_TRUE(ShowsOwned("SI_Windmill_2"));
    EXPECT_EQ(HintText(), "");

    // Played counts the whole sound history, so only the difference from this baseline tells
    // whether the press made a sound.
    const int buys = Played("buy");
    Press("SI_Windmill_0");
    Frames(1);
    EXPECT_TRUE(InYard(engine, "Windmill_Model_0"));
    EXPECT_FALSE(InYard(engine, "Windmill_Model_2"));
    EXPECT_EQ(Values().Windmill, "SI_Windmill_0");
    EXPECT_EQ(Values().Coins, 5000);
    EXPECT_EQ(Played("buy"), buys);
    EXPECT_EQ(HintText(), "");

    // Re-selected again: still nothing charged (the level is far below windmill 2's).
    Press("SI_Windmill_2");
    Frames(1);
    EXPECT_TRUE(InYard(engine, "Windmill_Model_2"));
    EXPECT_EQ(Values().Coins, 5000);
}

TEST_F(ShopTest, WindmillLevelHintNamesItsLevel) {
    StartWith(100000, 32);
    OpenHouses();
    Press("SI_Windmill_1");
    EXPECT_EQ(HintText(), "Level 33 is required to buy this windmill.");
    EXPECT_EQ(Values().Coins, 100000);
}

TEST_F(ShopTest, UnreadableStoredHouseNameFallsBackToTheDefaultModel) {
    // The stored name ends in a letter where the other item names carry their model number.
    Store().SetString(P::PREF_MAIN_HOUSE, "SI_House_x");
    StartWith(0, 1);
    EXPECT_TRUE(InYard(engine, "House_Model_0"));
}

// --- The windmill's rotor ---

TEST_F(ShopTest, TapsSpeedTheWindmillUpAndTheWindBlowsAboveOneHundred) {
    StartWith(0, 1);
    CustomizeMainScene& yard = Yard();
    ParticleSystem& wind = *yard.particleWind.Get();
    EXPECT_EQ(yard.WMSpeed, 30);
    EXPECT_FALSE(wind.IsEmitting());

    // From 30, the first two taps add 40 each (70, 110) and the third only 15 (125).
    const float expected[] = {70, 110, 125};
    for (float speed : expected) {
        Tap(P::COLLIDER_WINDMILL);
        EXPECT_EQ(yard.WMSpeed, speed);
    }
    EXPECT_TRUE(wind.IsEmitting());
    EXPECT_EQ(Played("windmill"), 3);
    Seconds(0.3);
    EXPECT_EQ(StateOf(ShopForms::BUTTERFLIES), "Moving");

    // Many more taps never pass the top speed.
    for (int i = 0; i < 25; ++i) Tap(P::COLLIDER_WINDMILL);
    EXPECT_EQ(yard.WMSpeed, Windmill::MAX_SPEED);
}

TEST_F(ShopTest, WindmillSlowsDownEveryHalfSecondAndTheWindStopsAtOneFifty) {
    StartWith(0, 1);
    CustomizeMainScene& yard = Yard();
    ParticleSystem& wind = *yard.particleWind.Get();
    Tap(P::COLLIDER_WINDMILL);
    Tap(P::COLLIDER_WINDMILL);
    ASSERT_EQ(yard.WMSpeed, 110);
    ASSERT_TRUE(wind.IsEmitting());
    // The next tick (within half a second) takes 5 off and stops the wind.
    Seconds(0.55);
    EXPECT_EQ(yard.WMSpeed, 105);
    // Wind that blew at 110 while speeding up is already off at 105 on the way down, although 105
    // is still above 100.
    EXPECT_FALSE(wind.IsEmitting());
    // Down to the slowest speed and no further: 75 to lose at 5 a tick.
    Seconds(0.5 * 16 + 0.1);
    // Losing 75 takes 15 ticks; the wait spans 16 and a little more, so the exact phase of the
    // ticks does not matter.
    EXPECT_EQ(yard.WMSpeed, 30);
    Seconds(2);
    EXPECT_EQ(yard.WMSpeed, 30);
}

TEST_F(ShopTest, RotorTurnsAtTheWindmillSpeed) {
    StartWith(0, 1);
    Frames(1);
    Transform& rotor = engine.Find("Rotor")->GetTransform();
    const Quat before = rotor.LocalRotation();
    Frames(6);  // 0.1 s at 30 degrees a second
    // Multiplying by the inverse of the earlier rotation leaves only the turn made in these
    // frames, whatever angle the rotor started from.
    const Quat turn = before.Inverse() * rotor.LocalRotation();
    const Vec3 euler = turn.EulerAngles();
    EXPECT_NEAR(euler.x, 3.0f, 0.05f);
    // Wraps the angle to lie around zero: 359.98 becomes 539.98, then 179.98, then -0.02, which is
    // within the tolerance.
    EXPECT_NEAR(std::fmod(euler.y + 180, 360) - 180, 0, 0.05f);
}

// A press on a canvas button over the yard never reaches the windmill.
TEST_F(ShopTest, PressOnTheInterfaceIsNoWindmillTap) {
    StartWith(0, 1);
    OpenShop();
    Tap(P::COLLIDER_WINDMILL);  // lands on the shop's backdrop
    EXPECT_EQ(Yard().WMSpeed, 30);
    EXPECT_EQ(Played("windmill"), 0);
}

}  // namespace
}  // namespace mb
