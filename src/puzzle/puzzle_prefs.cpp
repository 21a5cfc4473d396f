/*
 * Reads and writes the puzzle's progress, coins and action stamps as entries of one encrypted
 * store, each found by a text key built from a prefix and, where needed, a world, level, action or
 * scene name. The store is created on the first request and kept in an engine module, so later
 * callers share it. Setters only change the store; the coin balance alone is also saved on the
 * spot, so the other values wait for a caller to save.
 */
#include "puzzle/puzzle_prefs.h"

#include <algorithm>
#include <cmath>

#include "core/stored_numbers.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"
#include "puzzle/puzzle_const.h"

namespace mb {

namespace {

// The underscore keeps the two numbers apart: world 1, level 12 ends in "1_12" and world 11, level
// 2 in "11_2"; joined directly, both would end in "112".
std::string LevelKey(std::string_view name, int world, int level) {
    return std::string(name) + std::to_string(world) + "_" + std::to_string(level);
}

}  // namespace

EncryptedStore& PuzzlePrefs::Of(Engine& engine) {
    PuzzlePrefs& module = engine.Module<PuzzlePrefs>();
    // The data folder is looked at only while no store exists, so it must be set before the first
    // request; a folder set later does not change the key.
    if (!module.store_) {
        const std::filesystem::path& dir = engine.Module<Runtime>().dataDir;
        const EncryptedStore::Key key = dir.empty()
                                            ? EncryptedStore::RandomKey()
                                            : EncryptedStore::LoadOrCreateKey(dir / KEY_FILE);
        module.store_ = std::make_unique<EncryptedStore>(engine.Module<Prefs>(), key);
    }
    return *module.store_;
}

// --- Levels ---

int PZLevelController::GetUnlockLevel(int world) const {
    return store_.GetInt("unlocked_level_world_" + std::to_string(world), 1);
}

void PZLevelController::SetUnlockLevel(int world, int level) {
    store_.SetInt("unlocked_level_world_" + std::to_string(world), level);
}

int PZLevelController::GetCurrentLevel() const {
    return store_.GetInt(PrefKeys::CURRENT_LEVEL, 1);
}

void PZLevelController::SetCurrentLevel(int level) {
    store_.SetInt(PrefKeys::CURRENT_LEVEL, level);
}

int PZLevelController::GetMovedLevel() const {
    return store_.GetInt(PrefKeys::MOVED_LEVEL, 1);
}

void PZLevelController::SetMovedLevel(int value) {
    store_.SetInt(PrefKeys::MOVED_LEVEL, value);
}

int PZLevelController::GetNumStar(int level, int defaultStar) const {
    return store_.GetInt("num_star_level_" + std::to_string(level), defaultStar);
}

void PZLevelController::SetNumStar(int level, int value) {
    const std::string key = "num_star_level_" + std::to_string(level);
    // The new value doubles as the default, so a level without an entry simply stores it. With 3
    // stored, a new 2 leaves 3.
    store_.SetInt(key, std::max(value, store_.GetInt(key, value)));
}

// --- The kit's coins ---

int PZCurrencyController::GetBalance() const {
    return store_.GetInt(PrefKeys::CURRENCY, 1000);
}

void PZCurrencyController::SetBalance(int value) {
    store_.SetInt(PrefKeys::CURRENCY, value);
    store_.Save();
}

void PZCurrencyController::CreditBalance(int value) {
    // The new balance is stored and saved before either signal goes out, so a listener that reads
    // it gets the new amount. The second signal carries the amount added, not the total.
    SetBalance(SaturatingAdd(GetBalance(), value));
    onBalanceChanged.Emit();
    onBallanceIncreased.Emit(value);
}

bool PZCurrencyController::DebitBalance(int value) {
    const int balance = GetBalance();
    if (balance < value) return false;
    // Widened to 64 bits before the minus sign, because negating the smallest int would overflow.
    SetBalance(SaturatingAdd(balance, -int64_t{value}));
    onBalanceChanged.Emit();
    return true;
}

// --- Per level ---

std::string PZUtils::GetLevelData(int world, int level) const {
    return store_.GetString(LevelKey("level_data_", world, level), "");
}

void PZUtils::SetLevelData(int world, int level, std::string_view data) {
    store_.SetString(LevelKey("level_data_", world, level), data);
}

void PZUtils::IncreaseNumMoves(int world, int level) {
    store_.SetInt(LevelKey("num_move_", world, level), SaturatingAdd(GetNumMoves(world, level), 1));
}

int PZUtils::GetNumMoves(int world, int level) const {
    return store_.GetInt(LevelKey("num_move_", world, level), 0);
}

bool PZUtils::IsGiftReceived(int world, int level) const {
    return store_.GetInt(LevelKey("received_gift_", world, level), 0) == 1;
}

void PZUtils::ReceiveGift(int world, int level) {
    store_.SetInt(LevelKey("received_gift_", world, level), 1);
}

// --- Timed actions ---

double PZCUtils::GetCurrentTime() const {
    return static_cast<double>(engine_.Module<Runtime>().Now().Ticks()) / 1e6;
}

bool PZCUtils::IsActionAvailable(std::string_view action, int time, bool availableFirstTime) {
    const std::string key = std::string(action) + "_time";
    // A true answer does not renew the stamp; the caller sets it when the action is taken, or the
    // action stays available.
    if (store_.HasKey(key)) return GetActionDeltaTime(action) >= time;
    if (availableFirstTime) return true;
    SetActionTime(action);
    return false;
}

void PZCUtils::SetActionTime(std::string_view action) {
    store_.SetDouble(std::string(action) + "_time", GetCurrentTime());
}

double PZCUtils::GetActionTime(std::string_view action) const {
    return store_.GetDouble(std::string(action) + "_time", 0.0);
}

double PZCUtils::GetActionDeltaTime(std::string_view action) const {
    const std::string key = std::string(action) + "_time";
    if (!store_.HasKey(key)) return 0;
    // Fractions are dropped, so 59.9 seconds count as 59 and a period of 60 is not over yet.
    return std::trunc(GetCurrentTime() - GetActionTime(action));
}

int CountSceneEntry(EncryptedStore& store, std::string_view sceneName) {
    const std::string key = "numof_enter_scene_" + std::string(sceneName);
    const int count = SaturatingAdd(store.GetInt(key, 0), 1);
    store.SetInt(key, count);
    return count;
}

}  // namespace mb
