// The egg's bounce and the climb accounting: what counts as a climb, the bounce sound's pitch,
// landing lower, the loss after a long fall, diamonds, and the coins and level written back.
#include "egg_fixture.h"

namespace mb {
namespace {

class EggBounceTest : public EggTest {
  protected:
    static constexpr int START_COINS = 200;

    void StartWithCoins(int level, uint32_t seed) {
        Store().SetInt(MainPrefs::PREF_COINS, START_COINS);
        StartEgg(level, seed);
    }
    float Pitch() { return Game().jumpAudio->pitch; }
};

TEST_F(EggBounceTest, FirstLandingCountsAndBouncingInPlaceDoesNot) {
    StartEgg(0);
    ASSERT_TRUE(RunUntil([&] { return Game().currentHeight == 1; }, 2));
    EXPECT_FLOAT_EQ(Pitch(), 1.05f);
    Seconds(3);  // bouncing on the first platform, nobody turning
    EXPECT_EQ(Game().currentHeight, 1);
    EXPECT_EQ(Game().EggScore(), 1);
    EXPECT_FLOAT_EQ(Pitch(), 1.0f);
    EXPECT_FALSE(Game().titleHidden);  // it has not risen above height 1 at a bounce
    EXPECT_LT(EggY(), 3.0f);
}

TEST_F(EggBounceTest, WithoutATurnTheEggNeverReachesTheSecondPlatform) {
    // Neither where it starts nor the edge of a second platform turned only 65 degrees away
    // lets it climb on its own.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        StartEgg(0, seed);
        Seconds(2);
        EXPECT_EQ(Game().currentHeight, 1);
        EXPECT_EQ(Game().EggCoins(), 0);
        EXPECT_LT(Game().lastHeight, 1.0f);
    }
}

TEST_F(EggBounceTest, ABounceCountsOnlyFromTwoTenthsAboveTheLastClimb) {
    StartEgg(0);
    ASSERT_TRUE(RunUntil([&] { return Game().currentHeight == 1; }, 2));
    const float last = Game().lastHeight;
    const struct {
        float above;
        bool counts;
        float pitch;
    } cases[] = {{0.19f, false, 1.0f},
                 {-1.0f, false, 1.0f},
                 {0.21f, true, 1.05f},
                 {0.21f + 0.21f, true, 1.05f * 1.05f},
                 {0.21f + 0.3f, false, 1.0f}};
    int climbs = Game().currentHeight;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.above);
        const float before = Game().lastHeight;
        Game().Jumped({0, last + c.above, 0});
        climbs += c.counts;
        EXPECT_EQ(Game().currentHeight, climbs);
        EXPECT_FLOAT_EQ(Pitch(), c.pitch);
        EXPECT_FLOAT_EQ(Game().lastHeight, c.counts ? last + c.above : before);
    }
}

TEST_F(EggBounceTest, ClimbsRaiseThePitchAndProgress) {
    StartEgg(0);
    ClimbOnto(3);
    EXPECT_EQ(Game().currentHeight, 4);
    EXPECT_EQ(Object(N::TEXT_SCORE).GetComponent<Text>()->text, "4");
    EXPECT_NEAR(Game().progressBar->FillAmount(), 4.0f / 30, 1e-5f);
    EXPECT_TRUE(Game().titleHidden);
    EXPECT_TRUE(Game().progressIndicator->ActiveSelf());
    EXPECT_FALSE(Game().holdToRotate->ActiveSelf());
    // Climbs straight after each other: 5 % each, unless the egg had to bounce in place first.
    EXPECT_GE(Pitch(), 1.05f - 1e-5f);
}

TEST_F(EggBounceTest, LandingLowerKeepsTheHighestClimbAndIsNoLoss) {
    // A level where turning platform 2 under the egg takes 3 well away from it, and 4 and 5,
    // which a bounce off 3 may pass.
    for (uint32_t seed = 1;; ++seed) {
        StartEgg(0, seed);
        // Platform 2 under the egg: the stack turned so its middle meets the egg's direction.
        const float yaw =
            Generator().startRotation - PlatformAt(2).GetTransform().LocalEulerAngles().y;
        if (!Covers(3, yaw) && !Covers(4, yaw) && !Covers(5, yaw)) break;
        ASSERT_LT(seed, 200u);
    }
    ClimbOnto(3);
    const float highest = Game().lastHeight;
    const int climbs = Game().currentHeight;
    TurnUnderEgg(2);
    ASSERT_TRUE(RunUntil([&] { return EggY() < PlatformAt(3).GetTransform().Position().y; }, 2));
    Seconds(2);  // bouncing on platform 2
    EXPECT_LT(EggY(), highest + 2.5f);
    EXPECT_FLOAT_EQ(Game().lastHeight, highest);
    EXPECT_EQ(Game().currentHeight, climbs);
    EXPECT_FALSE(Game().gameOver);
    EXPECT_FLOAT_EQ(Pitch(), 1.0f);
}

TEST_F(EggBounceTest, AFallFarBelowTheHighestClimbLosesAndKeepsTheLevel) {
    uint32_t seed = 1;
    for (;; ++seed) {
        StartWithCoins(3, seed);
        ClimbOnto(4);
        if (TurnAllAway(6)) break;  // 5 and 6 too: a bounce off 4 may pass them
        ASSERT_LT(seed, 50u);
    }
    const float highest = Game().lastHeight;
    const int diamonds = Game().EggCoins();
    ASSERT_TRUE(RunUntil([&] { return Game().gameOver; }, 3));
    EXPECT_LT(EggY(), highest - 4.5f);
    EXPECT_GT(EggY(), highest - 4.5f - 0.5f);  // ended on the frame it fell that far
    EXPECT_FALSE(Egg().ActiveSelf());
    EXPECT_TRUE(Game().tapToRestart->ActiveSelf());
    EXPECT_FALSE(Game().tapToContinue->ActiveSelf());
    EXPECT_EQ(Store().GetInt(N::PREF_EGG_LEVEL), 3);
    EXPECT_EQ(Store().GetInt(MainPrefs::PREF_COINS), START_COINS + diamonds);

    // A tap plays the same level again.
    PressAt({540, 960});
    EXPECT_EQ(SceneName(), "Egg");
    EXPECT_FALSE(Game().gameOver);
    EXPECT_EQ(Game().totalHeight, 45);
}

TEST_F(EggBounceTest, ADiamondPaysOnTheFirstLandingOnly) {
    uint32_t seed = 1;
    int k = -1;
    for (; k < 0; ++seed) {
        StartWithCoins(0, seed);
        for (int i = 1; i <= 4 && k < 0; ++i)
            if (PlatformAt(i).diamond) k = i;
        ASSERT_LT(seed, 50u);
    }
    ClimbOnto(k);
    EXPECT_EQ(Game().EggCoins(), 1);
    EXPECT_FALSE(PlatformAt(k).diamond);
    EXPECT_FALSE(PlatformAt(k).diamondHolder->ActiveSelf());
    EXPECT_EQ(Object(N::TEXT_COINS).GetComponent<Text>()->text, "1");
    Seconds(2);  // more landings on the same platform
    EXPECT_EQ(Game().EggCoins(), 1);
    EXPECT_EQ(PlatformAt(k).renderers[0]->color, Game().player->GetComponent<PlayerEgg>()->eggMat);
}

TEST_F(EggBounceTest, WinWithTheBackFormOpenThenHomeStoresTheDiamondsOnce) {
    StartWithCoins(0, 5);
    // The game runs on under the back form.
    Press(N::BUTTON_BACK);
    Seconds(0.5);
    ASSERT_NE(Find("Form_Egg_Go_Home(Clone)"), nullptr);
    ASSERT_TRUE(Climb(60));
    ASSERT_TRUE(Game().gameOver);
    const int diamonds = Game().EggCoins();
    ASSERT_GT(diamonds, 0);
    EXPECT_EQ(Store().GetInt(MainPrefs::PREF_COINS), START_COINS + diamonds);
    EXPECT_EQ(Store().GetInt(N::PREF_EGG_LEVEL), 1);
    EXPECT_TRUE(Egg().ActiveSelf());
    Seconds(1.6);
    EXPECT_FALSE(Egg().ActiveSelf());  // hidden a moment after the win

    Press(N::BUTTON_GO_HOME);
    // The form closes with its motion first; then the main scene loads.
    EXPECT_EQ(SceneName(), "Egg");
    EXPECT_EQ(
        Find("Form_Egg_Go_Home(Clone)")->GetComponent<Animator>()->GetCurrentStateInfo(0).name,
        "Close");
    ASSERT_TRUE(RunUntil([&] { return SceneName() == "Main"; }, 2));
    EXPECT_EQ(Store().GetInt(MainPrefs::PREF_COINS), START_COINS + diamonds);
    EXPECT_EQ(Store().GetInt(N::PREF_EGG_LEVEL), 1);
}

TEST_F(EggBounceTest, ATapAfterAWinStartsTheNextLevel) {
    StartEgg(2, 3);
    ASSERT_TRUE(Climb(80));
    PressAt({540, 960});
    EXPECT_EQ(SceneName(), "Egg");
    EXPECT_EQ(Game().totalHeight, 45);
    EXPECT_EQ(Game().leftText->text, "4");
}

}  // namespace
}  // namespace mb
