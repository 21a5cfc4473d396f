/*
 * Runs a level from start to reward and handles the hints and coins around it. LevelPlay::Start
 * loads the layout, restores the saved board and notes whether the level was solved before.
 * OnComplete later saves the board, opens the next level and pays the coins. Hints are one stored
 * count, reached through PZGameState::Hint, which gifts and purchases raise and ShowHint lowers.
 */
#include "puzzle/puzzle_play.h"

#include <algorithm>

#include "core/game_switcher_operations.h"
#include "core/main_prefs.h"
#include "platform/engine/log.h"
#include "platform/store/prefs.h"
#include "puzzle/puzzle_const.h"

namespace mb {

StoredValue<int>& PZGameState::Hint(Engine& engine) {
    // Created on first use, because the store can only be reached through the engine.
    if (!hint_) hint_.emplace(PuzzlePrefs::Of(engine), std::string(PrefKeys::HINT), DEFAULT_HINTS);
    return *hint_;
}

// A level solved before pays less: 5 instead of 10 in world 1. Worlds outside 1 to 3 pay `current`
// whether solved before or not.
int CoinsForSolve(int world, bool completed, int current) {
    switch (world) {
        case 1:
            return completed ? 5 : 10;
        case 2:
            return completed ? 8 : 15;
        case 3:
            return completed ? 11 : 20;
        default:
            return current;
    }
}

bool IsGiftLevel(int level) {
    // True for levels 3, 7, 11 and so on up to 59.
    return level % 4 == 3;
}

std::optional<LevelPlay> LevelPlay::Start(Engine& engine, int world, int level) {
    const std::optional<LevelLayout> layout = LoadLevel(world, level);
    if (!layout) return std::nullopt;
    return Start(engine, world, level, *layout);
}

LevelPlay LevelPlay::Start(Engine& engine, int world, int level, const LevelLayout& layout) {
    EncryptedStore& store = PuzzlePrefs::Of(engine);
    PZUtils utils(store);
    const std::string saved = utils.GetLevelData(world, level);
    std::optional<LevelPrefs> prefs = ParseLevelPrefs(saved);
    if (!prefs) {
        Log("Puzzle: the saved board of world {} level {} is damaged; the level starts fresh",
            world, level);
    }
    // Half-done boards are saved too, so a saved board alone does not mean solved: a level was
    // solved before when it lies below the world's open level.
    const bool completed = level < PZLevelController(store).GetUnlockLevel(world);
    // Damaged text becomes an empty board here; text that reads well but does not fit the level is
    // discarded by HexBoard.
    LevelPlay play(world, level, HexBoard(layout, prefs.value_or(LevelPrefs{})), completed);

    PZGameState& state = engine.Module<PZGameState>();
    state.canPlay = true;
    if (IsGiftLevel(level) && !utils.IsGiftReceived(world, level)) {
        // Marked as received when the level starts, so a later start does not make the gift due
        // again.
        utils.ReceiveGift(world, level);
        play.giftDue_ = true;
    }
    // Called once per start of the level, not per piece moved.
    utils.IncreaseNumMoves(world, level);
    return play;
}

void LevelPlay::SavePrefs(Engine& engine) const {
    PZUtils(PuzzlePrefs::Of(engine))
        .SetLevelData(world_, level_, LevelPrefsText(board_.SavePrefs()));
}

int LevelPlay::OnComplete(Engine& engine, GameSwitcherOperations& operations) {
    engine.Module<PZGameState>().canPlay = false;
    SavePrefs(engine);
    board_.ClearHints();
    PZLevelController levels(PuzzlePrefs::Of(engine));
    // Only the world's open level moves the limit: solving level 3 again while level 8 is open
    // must not set it back to 4. Solving level 60 asks for 61, which is how the last level comes
    // to count as solved.
    if (level_ == levels.GetUnlockLevel(world_)) levels.SetUnlockLevel(world_, level_ + 1);
    // completed_ was fixed in Start, so opening the next level just above does not turn a first
    // solve into a repeat.
    const int coins = CoinsForSolve(world_, completed_);
    operations.UpdateCoins(coins, true);
    return coins;
}

std::optional<int> LevelPlay::ShowHint(Engine& engine) {
    StoredValue<int>& hint = engine.Module<PZGameState>().Hint(engine);
    // Tested before asking the board, which records the piece as shown; otherwise a hint that was
    // not paid for would be skipped next time.
    if (hint.GetValue() < 1) return std::nullopt;
    const std::optional<int> piece = board_.ShowHint();
    if (piece) hint.ChangeValue(-1);
    return piece;
}

int OpenGift(Engine& engine, Random& random, int minHint, int maxHint) {
    const int n = random.Range(minHint, maxHint + 1);
    // The hints are added here, so the caller must not add the returned number again.
    engine.Module<PZGameState>().Hint(engine).ChangeValue(n);
    return n;
}

int CoinsBalance(Engine& engine) {
    return engine.Module<Prefs>().GetInt(MainPrefs::PREF_COINS, 0);
}

bool BuyHints(Engine& engine, GameSwitcherOperations& operations, HintPack pack) {
    // A negative price would pass the balance test, so it is refused first. A balance equal to the
    // price is enough.
    if (pack.price < 0 || pack.hints < 1 || CoinsBalance(engine) < pack.price) return false;
    operations.UpdateCoins(pack.price, false);
    engine.Module<PZGameState>().Hint(engine).ChangeValue(pack.hints);
    // Coins and hints share the store: one save keeps them in step through a kill.
    PuzzlePrefs::Of(engine).Save();
    return true;
}

NextStep NextAfterComplete(int level) {
    // Level 59 leads to level 60 on the board scene; level 60 leads to the world map, where the 0
    // stands for no level.
    if (level >= Const::MAX_LEVEL) return {PuzzleScenes::WORLD_MAP, 0};
    return {PuzzleScenes::BOARD, level + 1};
}

std::string WorldProgressText(EncryptedStore& store, int world) {
    const int unlocked = PZLevelController(store).GetUnlockLevel(world);
    // The levels below the open one are solved: open level 8 gives "7/60". The clamp keeps the
    // count between 0 and 60 whatever is stored.
    return std::to_string(std::clamp(unlocked - 1, 0, Const::MAX_LEVEL)) + "/" +
           std::to_string(Const::MAX_LEVEL);
}

}  // namespace mb
