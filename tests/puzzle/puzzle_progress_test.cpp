// The flow around a board: unlocking, coins into the cow game, gifts, hints, the count of starts
// and the saved board, all kept in the encrypted store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_switcher_operations.h"
#include "core/main_prefs.h"
#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"
#include "puzzle/puzzle_const.h"
#include "puzzle/puzzle_play.h"

namespace mb {
namespace {

// Each test gets its own engine and plays levels on a tiny layout without loading a scene. Start
// builds a LevelPlay from what the encrypted store holds, the test moves pieces on its Board, and
// OnComplete turns a full board into coins, an unlocked level and a saved board. Controllers are
// made over Store() wherever they are needed, since a fresh one sees what another wrote. The cow
// game's coins lie outside that store, in the plain Prefs.
class PuzzleProgress : public ::testing::Test {
  protected:
    PuzzleProgress() {
        engine.Module<Runtime>().UseManualClock(*DateTime::FromParts(2026, 5, 1, 9, 0, 0));
    }

    // Two slots and two single pieces; the second piece is solved on (1,0).
    static LevelLayout Layout() {
        // The third piece, marked r, is the extra one: Solve leaves it in the tray and the board
        // still counts as full.
        return *ParseLevel({"0,0|1,0", "0,0-0,0|1,0-3,0|0,0-6,0-r"}).layout;
    }
    LevelPlay Start(int world, int level) {
        return LevelPlay::Start(engine, world, level, Layout());
    }
    // Fills both slots and returns the coins OnComplete paid. The checks are EXPECT because
    // googletest's ASSERT macros need a function that returns void.
    int Solve(LevelPlay& play) {
        EXPECT_TRUE(play.Board().Place(0, {0, 0}));
        EXPECT_TRUE(play.Board().Place(1, {1, 0}));
        EXPECT_TRUE(play.Board().IsFull());
        return play.OnComplete(engine, operations);
    }
    int CowCoins() { return engine.Module<Prefs>().GetInt(MainPrefs::PREF_COINS, 0); }
    EncryptedStore& Store() { return PuzzlePrefs::Of(engine); }

    Engine engine;
    GameSwitcherOperations& operations =
        engine.CreateObject("Puzzle_Operations").AddComponent<GameSwitcherOperations>();
};

TEST_F(PuzzleProgress, AFirstSolvePaysMoreAndOpensTheNextLevelAgainPaysLessAndOpensNothing) {
    struct Case {
        int world;
        int first;
        int again;
    };
    // The coins add up over the loop, so the balance is read anew for each world: the four pay
    // 10+5, 15+8, 20+11 and 0. World 4 pays nothing yet still opens level 6.
    for (const Case& c : {Case{1, 10, 5}, Case{2, 15, 8}, Case{3, 20, 11}, Case{4, 0, 0}}) {
        PZLevelController levels(Store());
        // A level counts as solved when it lies below the unlock level, so with 5 unlocked level 5
        // is still a first solve; solving it moves the mark to 6.
        levels.SetUnlockLevel(c.world, 5);
        const int before = CowCoins();

        LevelPlay first = Start(c.world, 5);
        EXPECT_FALSE(first.Completed());
        EXPECT_EQ(Solve(first), c.first) << "world " << c.world;
        EXPECT_FALSE(engine.Module<PZGameState>().canPlay);
        EXPECT_EQ(CowCoins(), before + c.first);
        EXPECT_EQ(levels.GetUnlockLevel(c.world), 6);

        LevelPlay again = Start(c.world, 5);
        EXPECT_TRUE(engine.Module<PZGameState>().canPlay);
        EXPECT_TRUE(again.Completed());
        // The saved board comes back solved.
        EXPECT_TRUE(again.Board().IsFull());
        // The pieces must go back first, since the restored board is already full and Solve places
        // both again.
        again.Board().Replay();
        EXPECT_EQ(Solve(again), c.again) << "world " << c.world;
        EXPECT_EQ(CowCoins(), before + c.first + c.again);
        EXPECT_EQ(levels.GetUnlockLevel(c.world), 6);
        EXPECT_EQ(WorldProgressText(Store(), c.world), "5/60");
    }
    EXPECT_EQ(PZUtils(Store()).GetNumMoves(1, 5), 2);
    EXPECT_EQ(WorldProgressText(Store(), 1), "5/60");
}

TEST_F(PuzzleProgress, AHalfDoneBoardComesBackAndItsFirstSolveStillPaysInFull) {
    LevelPlay half = Start(1, 1);
    ASSERT_TRUE(half.Board().Place(1, {1, 0}));
    half.SavePrefs(engine);

    LevelPlay back = Start(1, 1);
    EXPECT_EQ(back.Board().Piece(1).status, PieceStatus::OnBoard);
    EXPECT_EQ(back.Board().Piece(0).status, PieceStatus::OnBottom);
    EXPECT_FALSE(back.Completed());
    ASSERT_TRUE(back.Board().Place(0, {0, 0}));
    // A stored half board does not count as an earlier solve: the level is still at the unlock
    // mark, so it pays the full 10.
    EXPECT_EQ(back.OnComplete(engine, operations), 10);
    EXPECT_EQ(PZLevelController(Store()).GetUnlockLevel(1), 2);
}

TEST_F(PuzzleProgress, NextAfterTheLastLevelGoesToTheWorldMap) {
    EXPECT_EQ(NextAfterComplete(60).sceneIndex, PuzzleScenes::WORLD_MAP);
    EXPECT_EQ(NextAfterComplete(59).sceneIndex, PuzzleScenes::BOARD);
    EXPECT_EQ(NextAfterComplete(59).level, 60);
    EXPECT_EQ(WorldProgressText(Store(), 3), "0/60");
    // The unlock level can go one past the last: 61 minus 1 gives the 60 solved levels in the
    // text.
    PZLevelController(Store()).SetUnlockLevel(3, 61);
    EXPECT_EQ(WorldProgressText(Store(), 3), "60/60");
}

TEST_F(PuzzleProgress, GiftLevelsGiveTheirGiftOnTheFirstStartOnly) {
    for (int level = 1; level <= Const::MAX_LEVEL; ++level) {
        const bool gift = level % 4 == 3;
        // Every Start here builds a new LevelPlay, so the gift's mark must come from the store:
        // the first Start of level 3, 7, 11 and so on sets it and the second finds it.
        EXPECT_EQ(Start(2, level).GiftDue(), gift) << level;
        EXPECT_FALSE(Start(2, level).GiftDue()) << level;
        EXPECT_EQ(PZUtils(Store()).IsGiftReceived(2, level), gift) << level;
    }
    // Another world's gift is its own.
    EXPECT_TRUE(Start(1, 3).GiftDue());

    Random random(7);
    StoredValue<int>& hint = engine.Module<PZGameState>().Hint(engine);
    for (int i = 0; i < 20; ++i) {
        const int before = hint.GetValue();
        const int n = OpenGift(engine, random, 1, 3);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 3);
        EXPECT_EQ(hint.GetValue(), before + n);
    }
}

TEST_F(PuzzleProgress, AHintUsesOneOnlyWhenOneIsLeftAndAPieceIsShown) {
    StoredValue<int>& hint = engine.Module<PZGameState>().Hint(engine);
    EXPECT_EQ(hint.GetValue(), 5);
    std::vector<int> heard;
    hint.onValueChanged.Connect([&](int v) { heard.push_back(v); });

    LevelPlay play = Start(1, 1);
    // The result is the id of the piece shown, so 0 is a success here and only nullopt means that
    // no hint was given.
    EXPECT_EQ(play.ShowHint(engine), 0);
    EXPECT_EQ(hint.GetValue(), 4);
    EXPECT_EQ(heard, (std::vector<int>{4}));

    hint.SetValue(0);
    EXPECT_EQ(play.ShowHint(engine), std::nullopt);
    EXPECT_EQ(hint.GetValue(), 0);
    EXPECT_EQ(play.Board().HintPieces().size(), 1u);

    // Nothing left to show (the extra piece never is): the hint is kept.
    hint.SetValue(3);
    EXPECT_EQ(play.ShowHint(engine), 1);
    EXPECT_EQ(play.ShowHint(engine), std::nullopt);
    EXPECT_EQ(hint.GetValue(), 2);
}

TEST_F(PuzzleProgress, ADamagedOrForeignSavedBoardStartsTheLevelFreshAndLosesNothingElse) {
    // Levels 1 to 8 count as solved from this mark alone, so Completed must hold for level 5
    // whatever happens to its saved board.
    PZLevelController(Store()).SetUnlockLevel(1, 9);
    PZUtils(Store()).SetLevelData(1, 4, R"({"piecesPrefs":[{"id":0,"boardPosition":"0,0"}]})");
    engine.Module<Prefs>().SetInt(MainPrefs::PREF_COINS, 250);
    Prefs& inner = engine.Module<Prefs>();
    const EncryptedStore::Key otherInstall = EncryptedStore::RandomKey();
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    // All the cases write to the same entry, so each replaces the damage before it. Level 4's
    // value is copied in its sealed form: it holds a good board, yet under level 5's name it must
    // not load.
    const Case cases[] = {
        {"a damaged value", [&] { inner.SetString("level_data_1_5", "sb1:garbage"); }},
        {"another level's value",
         [&] { inner.SetString("level_data_1_5", inner.GetString("level_data_1_4")); }},
        {"another install's value",
         [&] {
             EncryptedStore(inner, otherInstall)
                 .SetString("level_data_1_5",
                            R"({"piecesPrefs":[{"id":0,"boardPosition":"0,0"}]})");
         }},
        {"a board that is not a saved board",
         [&] { PZUtils(Store()).SetLevelData(1, 5, "{oops"); }},
    };
    for (const Case& c : cases) {
        c.damage();
        LevelPlay play = Start(1, 5);
        EXPECT_TRUE(play.Completed()) << c.what;  // solved before: the damage costs no history
        for (const BoardPiece& p : play.Board().Pieces())
            EXPECT_EQ(p.status, PieceStatus::OnBottom) << c.what;
        EXPECT_EQ(PZLevelController(Store()).GetUnlockLevel(1), 9) << c.what;
        EXPECT_EQ(inner.GetInt(MainPrefs::PREF_COINS, 0), 250) << c.what;
        EXPECT_TRUE(Start(1, 4).Board().Piece(0).status == PieceStatus::OnBoard) << c.what;
    }
    // A saved board that no longer fits the level: every piece starts in the tray.
    PZUtils(Store()).SetLevelData(1, 6, R"({"piecesPrefs":[{"id":1,"boardPosition":"5,5"}]})");
    // Cell 5,5 is not one of the layout's two slots, so the readable save is dropped and
    // SaveDiscarded tells of it.
    LevelPlay moved = Start(1, 6);
    EXPECT_TRUE(moved.Board().SaveDiscarded());
    EXPECT_EQ(moved.Board().Piece(1).status, PieceStatus::OnBottom);
}

TEST_F(PuzzleProgress, TheKitsCoinsStarsAndTimedActionsKeepTheirRules) {
    PZCurrencyController coins(Store());
    EXPECT_EQ(coins.GetBalance(), 1000);
    std::vector<int> increased;
    coins.onBallanceIncreased.Connect([&](int v) { increased.push_back(v); });
    EXPECT_FALSE(coins.DebitBalance(1001));
    EXPECT_EQ(coins.GetBalance(), 1000);
    EXPECT_TRUE(coins.DebitBalance(1000));
    coins.CreditBalance(30);
    EXPECT_EQ(coins.GetBalance(), 30);
    // Only the credit raises the signal; it carried 30, which is both the amount and the new
    // balance here.
    EXPECT_EQ(increased, (std::vector<int>{30}));

    PZLevelController levels(Store());
    EXPECT_EQ(levels.GetNumStar(4, 2), 2);
    levels.SetNumStar(4, 3);
    levels.SetNumStar(4, 1);
    EXPECT_EQ(levels.GetNumStar(4, 0), 3);

    PZCUtils timed(Store(), engine);
    // With no stamp stored, the third argument decides the answer.
    EXPECT_TRUE(timed.IsActionAvailable("ads", 120, true));
    EXPECT_EQ(timed.GetActionDeltaTime("ads"), 0);
    EXPECT_FALSE(timed.IsActionAvailable("ads", 120, false));  // sets the stamp
    engine.Module<Runtime>().MoveClock(119.9);
    EXPECT_FALSE(timed.IsActionAvailable("ads", 120, false));
    // 119.9 + 0.2 makes 120.1 seconds since the stamp. The refused call at 119.9 must not set a
    // new stamp, or only 0.2 seconds would have passed.
    engine.Module<Runtime>().MoveClock(0.2);
    EXPECT_TRUE(timed.IsActionAvailable("ads", 120, false));
    EXPECT_EQ(timed.GetActionDeltaTime("ads"), 120);

    EXPECT_EQ(CountSceneEntry(Store(), "PZ_Main"), 1);
    EXPECT_EQ(CountSceneEntry(Store(), "PZ_Main"), 2);
}

}  // namespace
}  // namespace mb
