// The tic-tac-toe panel played through its dispatcher inside the main scene: the phone's answers,
// the results and their counters, the coins paid into the live record, the result form, the
// alternating first move and the counters of a reopened panel.
#include <string>

#include "platform/engine/animator.h"
#include "xo_fixture.h"

namespace mb {
namespace {

using X = PrefsXO;
using Alg = TicTacToeAlg;

TEST_F(XOPanelTest, ThePhoneTakesItsOwnLineBeforeBlockingThePlayer) {
    OpenPanel();
    ScriptPhone({4, 5});
    Press(X::BUTTON_FORM_XO_NEW_GAME);  // the second game: the phone begins, at random on 4
    PressCells({0});                    // the phone answers at random on 5
    ASSERT_EQ(MarkerBoard(), "X...OO...");

    PressCells({1});  // blocking would take 2; the phone completes 3-4-5 instead
    EXPECT_EQ(MarkerBoard(), "XX.OOO...");
    EXPECT_EQ(PanelText(X::TEXT_LOSE), "LOSE: 1");
    EXPECT_EQ(PanelText(X::TEXT_WIN), "WIN: 0");
    EXPECT_TRUE(Object("Line1").ActiveSelf());
    EXPECT_FALSE(Alg().canPlay);
}

TEST_F(XOPanelTest, ThePhoneBlocksOnlyTheEarliestThreatAndThePlayersWinPaysTheLiveRecordAtOnce) {
    OpenPanel();
    ScriptPhone({8});
    PressCells({0, 2});  // the phone at random on 8, then blocks 1
    ASSERT_EQ(MarkerBoard(), "XOX.....O");
    PressCells({6});  // X threatens 3 and 4: the phone blocks 3 only
    ASSERT_EQ(MarkerBoard(), "XOXO..X.O");

    const int coinsBefore = Values().Coins;
    PressCells({4});  // 2-4-6
    EXPECT_EQ(MarkerBoard(), "XOXOX.X.O") << "the phone does not answer a win";
    EXPECT_EQ(Values().Coins, coinsBefore + Alg::WIN_COINS_VALUE) << "paid before the form";
    EXPECT_FALSE(Find(X::GAME_OVER_FORM));
    EXPECT_EQ(PanelText(X::TEXT_WIN), "WIN: 1");
    EXPECT_EQ(PanelText(X::TEXT_COINS), "3");
    EXPECT_TRUE(Object("Line6").ActiveSelf());
    for (int stroke = 0; stroke < 8; ++stroke)
        if (stroke != 6) {
            EXPECT_EQ(Find(std::string(X::LINE) + std::to_string(stroke)), nullptr);
        }
}

TEST_F(XOPanelTest, ADrawIsDeclaredOnlyAfterTheNinthMove) {
    struct Case {
        const char* what;
        bool phoneBegins;
        std::initializer_list<int> phoneRandom;
        std::initializer_list<int> playerMoves;  // the last one ends the game
        const char* endBoard;
    };
    const Case cases[] = {
        {"the player began: the player's fifth mark", false, {3}, {0, 1, 4, 5, 6}, "XXOOXXXOO"},
        {"the phone began: the phone's fifth mark", true, {0, 8}, {1, 4, 6, 5}, "OXOOXXXOO"},
    };
    for (const Case& c : cases) {
        OpenPanel();
        ScriptPhone(c.phoneRandom);
        if (c.phoneBegins) Press(X::BUTTON_FORM_XO_NEW_GAME);
        const size_t moves = c.playerMoves.size();
        size_t made = 0;
        for (int cell : c.playerMoves) {
            EXPECT_EQ(PanelText(X::TEXT_DRAW), "DRAW: 0") << c.what << " before move " << made;
            EXPECT_TRUE(Alg().canPlay) << c.what;
            PressCells({cell});
            ++made;
            if (made < moves) {
                EXPECT_LT(Alg().board.step, 9) << c.what;
            }
        }
        EXPECT_EQ(MarkerBoard(), c.endBoard) << c.what;
        EXPECT_EQ(Alg().board.step, 9) << c.what;
        EXPECT_EQ(PanelText(X::TEXT_DRAW), "DRAW: 1") << c.what;
        EXPECT_FALSE(Alg().canPlay) << c.what;
        Press(X::BUTTON_GAME_XO_X);
    }
}

TEST_F(XOPanelTest, EveryNewGameHandsTheFirstMoveToTheOtherSide) {
    OpenPanel();
    EXPECT_EQ(MarkerBoard(), ".........") << "the panel's first game waits for the player";
    ScriptPhone({7, 2});
    Press(X::BUTTON_FORM_XO_NEW_GAME);
    EXPECT_EQ(MarkerBoard(), ".......O.");
    Press(X::BUTTON_FORM_XO_NEW_GAME);
    EXPECT_EQ(MarkerBoard(), ".........");
    Press(X::BUTTON_FORM_XO_NEW_GAME);
    EXPECT_EQ(MarkerBoard(), "..O......");
    for (int i = 0; i < 9; ++i)
        if (i != 2) {
            EXPECT_EQ(Alg().turns[static_cast<size_t>(i)]->Name(), "Turn" + std::to_string(i));
        }
}

TEST_F(XOPanelTest, TheResultFormFollowsASecondAfterTheEndUnlessANewGameCameFirst) {
    OpenPanel();
    ScriptPhone({8});
    PressCells({0, 2, 6, 4});  // a win
    Seconds(Alg::GAME_OVER_FORM_DELAY - 0.1);
    EXPECT_EQ(Find(X::GAME_OVER_FORM), nullptr);
    Seconds(0.2);
    ASSERT_NE(Find(X::GAME_OVER_FORM), nullptr);
    EXPECT_EQ(PanelText(X::TEXT_FORM), Alg::FINISH_HINT_WON);
    EXPECT_TRUE(Object(X::GAME_OVER_BACKGROUND).ActiveSelf());

    Press(X::BUTTON_FORM_XO_NEW_GAME);  // the phone begins at random
    EXPECT_EQ(Find(X::GAME_OVER_FORM), nullptr);
    EXPECT_EQ(Find(X::GAME_OVER_BACKGROUND), nullptr);
    EXPECT_EQ(Find("Line6"), nullptr);

    // A game ended and left at once: its form does not come over the next one.
    Press(X::BUTTON_FORM_XO_NEW_GAME);
    ScriptPhone({8});
    PressCells({0, 2, 6, 4});
    Press(X::BUTTON_FORM_XO_NEW_GAME);
    Seconds(2);
    EXPECT_EQ(Find(X::GAME_OVER_FORM), nullptr);
    EXPECT_TRUE(Alg().canPlay);
}

TEST_F(XOPanelTest, TouchesThatCannotMoveOnlyClick) {
    OpenPanel();
    ScriptPhone({8});
    PressCells({0});
    engine.Module<AudioSystem>().ClearHistory();
    PressCells({0, 8});  // taken by the player, taken by the phone
    EXPECT_EQ(MarkerBoard(), "X.......O");
    EXPECT_EQ(Alg().board.step, 2);
    EXPECT_EQ(LastSound(), "click");

    PressCells({2, 6, 4});  // the phone blocks 1, then 3; the player wins
    ASSERT_FALSE(Alg().canPlay);
    const std::string ended = MarkerBoard();
    engine.Module<AudioSystem>().ClearHistory();
    PressCells({5});
    EXPECT_EQ(MarkerBoard(), ended) << "the game is over";
    EXPECT_EQ(LastSound(), "click");
}

TEST_F(XOPanelTest, EachResultPlaysItsJingleAfterTheMarksLand) {
    OpenPanel();
    ScriptPhone({8});
    PressCells({0, 2, 6, 4});
    Seconds(1.0);
    EXPECT_EQ(LastSound(), "click");
    Seconds(0.3);
    EXPECT_EQ(LastSound(), "congratulations");

    ScriptPhone({4, 5});
    Press(X::BUTTON_FORM_XO_NEW_GAME);  // the phone begins on 4, answers 0 with 5, wins with 3
    PressCells({0, 1});
    Seconds(1.3);
    EXPECT_EQ(LastSound(), "lose");
}

TEST_F(XOPanelTest, WithTheSoundSwitchedOffThePanelIsSilent) {
    StartScene();
    Values().AudioAppStopped = true;
    OpenPanel();
    engine.Module<AudioSystem>().ClearHistory();
    PressCells({4});
    auto last = engine.Module<AudioSystem>().LastPlayed();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->clip, "click");
    EXPECT_EQ(last->volume, 0);
}

TEST_F(XOPanelTest, AMarkPopsInWhenPlayed) {
    OpenPanel();
    ScriptPhone({8});
    PressCells({4});
    Animator* animator = Alg().animatorXOTurns[4];
    ASSERT_NE(animator, nullptr);
    EXPECT_GE(animator->speed, Alg::TURN_SPEED_MIN);
    EXPECT_LE(animator->speed, Alg::TURN_SPEED_MAX);
    Seconds(1.0);
    EXPECT_EQ(animator->GetCurrentStateInfo().name, X::STATE_SHOWN);
    EXPECT_EQ(Alg().turns[4]->GetTransform().LocalScale().x, 1);
}

TEST_F(XOPanelTest, TheCloseButtonAsksTheHostAndAReopenedPanelStartsAfresh) {
    OpenPanel();
    ScriptPhone({8});
    PressCells({0, 2, 6, 4});  // a win
    ScriptPhone({4, 5});
    Press(X::BUTTON_FORM_XO_NEW_GAME);
    PressCells({0, 1});  // a loss in a game the phone began
    ASSERT_EQ(PanelText(X::TEXT_WIN), "WIN: 1");
    ASSERT_EQ(PanelText(X::TEXT_LOSE), "LOSE: 1");

    Press(X::BUTTON_GAME_XO_X);
    EXPECT_EQ(Host().hideCalls, 1);
    EXPECT_EQ(engine.FindComponent<TicTacToeAlg>(), nullptr);

    OpenPanel();
    EXPECT_EQ(PanelText(X::TEXT_WIN), "WIN: 0");
    EXPECT_EQ(PanelText(X::TEXT_LOSE), "LOSE: 0");
    EXPECT_EQ(PanelText(X::TEXT_DRAW), "DRAW: 0");
    EXPECT_EQ(PanelText(X::TEXT_COINS), "0");
    EXPECT_EQ(MarkerBoard(), ".........") << "the player begins again";
}

}  // namespace
}  // namespace mb
