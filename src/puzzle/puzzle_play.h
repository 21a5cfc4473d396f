// The flow around one board, without drawing: starting a level (its resource, its saved board,
// the gift, the count of starts), solving it (save, unlock, coins into the cow game), hints and
// the gift's hints, and where "next" goes. The board scene's controller calls these in order.
#pragma once

#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "puzzle/hex_board.h"
#include "puzzle/puzzle_prefs.h"

namespace mb {

class GameSwitcherOperations;

// What the puzzle's scenes share while the app runs (gone with the app, like any run state).
class PZGameState : public EngineModule {
  public:
    static constexpr int DEFAULT_HINTS = 5;
    int chosenWorld = 1;
    int chosenLevel = 1;
    bool canPlay = true;
    // The player's hints; listeners hear every change made through it.
    StoredValue<int>& Hint(Engine& engine);

  private:
    std::optional<StoredValue<int>> hint_;
};

// Coins a solve pays by world: 10/5, 15/8, 20/11 (first time / a level that had a saved board);
// world 4 pays `current` (nothing unless set before).
int CoinsForSolve(int world, bool completed, int current = 0);
// Levels 3, 7, 11, ... 59 carry a gift.
bool IsGiftLevel(int level);

// One board from its start to its solve.
class LevelPlay {
  public:
    // Loads the level of `world`/`level` and its saved board (a damaged save counts as none),
    // then gives the gift if one is due and counts the start. Nothing when the level resource is
    // missing or does not parse (logged).
    static std::optional<LevelPlay> Start(Engine& engine, int world, int level);
    // The same from a layout already read (tests, benchmarks).
    static LevelPlay Start(Engine& engine, int world, int level, const LevelLayout& layout);

    int World() const { return world_; }
    int Level() const { return level_; }
    HexBoard& Board() { return board_; }
    const HexBoard& Board() const { return board_; }
    // The level was solved before this start (pays the smaller amount).
    bool Completed() const { return completed_; }
    // This start gave the level's gift: show the gift dialog (0.5 s later).
    bool GiftDue() const { return giftDue_; }

    // Keeps the board as it lies now under the level's key (a half-done board survives a kill
    // once the store is saved).
    void SavePrefs(Engine& engine) const;
    // Call when the board is full: stores the board, unlocks the next level if this was the
    // highest open one, pays the coins into the cow game through `operations` and returns them.
    // Play stops (`canPlay` false) until the next start.
    int OnComplete(Engine& engine, GameSwitcherOperations& operations);
    // A hint: with at least one hint left and a piece to show, one hint is used and the piece
    // returned; otherwise nothing changes.
    std::optional<int> ShowHint(Engine& engine);

  private:
    LevelPlay(int world, int level, HexBoard board, bool completed)
        : world_(world), level_(level), board_(std::move(board)), completed_(completed) {}

    int world_;
    int level_;
    HexBoard board_;
    bool completed_;
    bool giftDue_ = false;
};

// The gift dialog's box opening: n hints drawn from [minHint, maxHint] are added and returned.
int OpenGift(Engine& engine, Random& random, int minHint, int maxHint);

// The shop's hint packs, paid with the cow game's coins.
struct HintPack {
    int hints;
    int price;
};
inline constexpr HintPack HINT_PACKS[] = {{5, 50}, {15, 120}};
// The cow game's stored coins, as the scene's operations count them.
int CoinsBalance(Engine& engine);
// With enough coins: takes the price through `operations`, adds the hints, saves both at once
// and answers true. Otherwise nothing changes.
bool BuyHints(Engine& engine, GameSwitcherOperations& operations, HintPack pack);

// Where the complete dialog's "next" leads: the world map after the last level, else the next
// level's board (`chosenLevel` moves on).
struct NextStep {
    int sceneIndex = 0;
    int level = 0;  // the level to play on the board; 0 for the map
};
NextStep NextAfterComplete(int level);

// The text of a world button: (unlocked level - 1) + "/60".
std::string WorldProgressText(EncryptedStore& store, int world);

}  // namespace mb
