// The end of a run: the last coin starts game over once, the final score takes in the last
// coin's points after the display routine, the high score is kept or replaced and stored only
// when that routine ends; leaving from the pause form pays out what was collected.
#include <gtest/gtest.h>

#include <string>

#include "core/main_prefs.h"
#include "walk_fixture.h"

namespace mb {
namespace {

using P = MainPrefs;

class WalkGameOverTest : public WalkTest {
  protected:
    // A run walked for a second, then every coin taken; returns the score before the last coin.
    int WalkAndTakeEveryCoin() {
        StartWalking();
        Seconds(1);
        std::vector<GameObject*> coins = LyingCoins();
        GameObject* last = coins.back();
        coins.pop_back();
        Take(coins);
        const int before = Manager().Score;
        Take({last});
        return before;
    }
};

TEST_F(WalkGameOverTest, TheLastCoinStartsGameOverExactlyOnce) {
    Store().SetInt(P::PREF_COINS, 90);
    StartWalking();
    std::vector<GameObject*> coins = LyingCoins();
    ASSERT_EQ(static_cast<int>(coins.size()), Manager().maxCoins);
    GameObject* last = coins.back();
    coins.pop_back();
    Take(coins);
    EXPECT_FALSE(Manager().isGameOver);
    EXPECT_EQ(OpenForms(PP::TEMPLATE_FORM_GAME_OVER), 0);
    EXPECT_EQ(Pref(P::PREF_COINS), 90);

    Take({last});
    EXPECT_TRUE(Manager().isGameOver);
    EXPECT_TRUE(Walker().IsGamePaused);
    EXPECT_EQ(OpenForms(PP::TEMPLATE_FORM_GAME_OVER), 1);
    EXPECT_EQ(Pref(P::PREF_COINS), 90 + Manager().maxCoins);

    // A second check, and more frames, change nothing: the same form, one fanfare.
    GameObject* form = Forms().currentFormObj.Get();
    Manager().CheckForGameOver();
    Seconds(1);
    EXPECT_EQ(OpenForms(PP::TEMPLATE_FORM_GAME_OVER), 1);
    EXPECT_EQ(Forms().currentFormObj.Get(), form);
    int fanfares = 0;
    for (const PlayedSound& s : engine.Module<AudioSystem>().History())
        fanfares += s.clip == "game_complete";
    EXPECT_EQ(fanfares, 1);
    EXPECT_EQ(Pref(P::PREF_COINS), 90 + Manager().maxCoins);
}

TEST_F(WalkGameOverTest, TheFinalScoreTakesInTheLastCoinOnlyAfterTheFirstRefresh) {
    const int before = WalkAndTakeEveryCoin();
    EXPECT_EQ(FormText(1), "Score: " + std::to_string(before));
    Seconds(3.05);
    EXPECT_EQ(FormText(1), "Score: " + std::to_string(before + 2));
    EXPECT_EQ(Manager().Score, before + 2);
}

// The same scripted run always ends on the same score; a first run finds it, the case's run
// starts with the high score stored relative to it.
TEST_F(WalkGameOverTest, TheHighScoreIsReplacedOnlyByAGreaterScore) {
    WalkAndTakeEveryCoin();
    Seconds(3.05);
    const int final_ = Manager().Score;
    struct Case {
        int storedAbove;  // stored high score minus the final score
        int shown;        // expected high score minus the final score
    };
    for (const Case c : {Case{0, 0}, Case{5, 5}, Case{-5, 0}}) {
        SCOPED_TRACE(c.storedAbove);
        Store().SetInt(PP::PREF_PLAY_HIGH_SCORE, final_ + c.storedAbove);
        WalkAndTakeEveryCoin();
        Seconds(3.05);
        ASSERT_EQ(Manager().Score, final_);
        EXPECT_EQ(Manager().HighScore, final_ + c.shown);
        EXPECT_EQ(FormText(2), "High Score: " + std::to_string(final_ + c.shown));
        EXPECT_EQ(Pref(PP::PREF_PLAY_HIGH_SCORE), final_ + c.shown);
    }
}

TEST_F(WalkGameOverTest, OkBeforeTheScoreDisplayEndsStoresNoHighScore) {
    struct Case {
        double okAfter;
        bool stored;
    };
    for (const Case c : {Case{1.0, false}, Case{2.5, false}, Case{3.2, true}}) {
        SCOPED_TRACE(c.okAfter);
        Store().DeleteKey(PP::PREF_PLAY_HIGH_SCORE);
        WalkAndTakeEveryCoin();
        Seconds(c.okAfter);  // the form's close takes another 0.3 s before "Main" loads
        Press(PP::BUTTON_GAME_OVER_OK);
        ASSERT_TRUE(ReachedMain());
        EXPECT_EQ(Store().HasKey(PP::PREF_PLAY_HIGH_SCORE), c.stored);
    }
}

TEST_F(WalkGameOverTest, GoingHomeFromThePauseFormPaysOutWhatWasCollected) {
    struct Case {
        int stars;
        bool milkWritten;
        int milkAdded;
    };
    for (const Case c :
         {Case{0, false, 0}, Case{1, true, 5}, Case{2, true, 8}, Case{3, true, 12}}) {
        SCOPED_TRACE(c.stars);
        Store().SetInt(P::PREF_COINS, 40);
        Store().SetInt(P::PREF_XP, 7);
        Store().SetInt(P::PREF_FUN_PERCENT, 30);
        Store().DeleteKey(P::PREF_COW_MILK_VALUE);
        StartWalking();
        for (int s = 1; s <= c.stars; ++s) Take({&Object("Star_" + std::to_string(s))});
        ASSERT_EQ(Manager().Stars, c.stars);
        ASSERT_EQ(Manager().Coins, 0);
        Press(PP::BUTTON_GAME_PAUSE);
        Seconds(0.5);
        Press(PP::BUTTON_GO_HOME);
        ASSERT_TRUE(ReachedMain());
        EXPECT_EQ(Pref(P::PREF_COINS), 40);
        EXPECT_EQ(Pref(P::PREF_XP), 7);
        EXPECT_EQ(Pref(P::PREF_FUN_PERCENT), 30);
        EXPECT_EQ(Store().HasKey(P::PREF_COW_MILK_VALUE), c.milkWritten);
        EXPECT_EQ(Store().GetInt(P::PREF_COW_MILK_VALUE, 0), c.milkAdded);
    }
}

TEST_F(WalkGameOverTest, ThePauseFormShowsTheCoinsCollected) {
    struct Case {
        int coins;
        std::string shown;
    };
    for (const Case& c : {Case{0, "+ 0"}, Case{12, "+ 12"}}) {
        SCOPED_TRACE(c.coins);
        StartWalking();
        std::vector<GameObject*> coins = LyingCoins();
        coins.resize(static_cast<size_t>(c.coins));
        Take(coins);
        Press(PP::BUTTON_GAME_PAUSE);
        EXPECT_EQ(FormText(0), c.shown);
        EXPECT_EQ(Object("Text_Collected").GetComponent<Text>()->text, c.shown);
    }
}

}  // namespace
}  // namespace mb
