// The puzzle's stored values: every one goes through the encrypting store over the game's
// settings store, under a key kept in the data folder ("puzzle.key"). Each class here is a small
// view on that store; make them where needed, they hold no state of their own.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/signal.h"
#include "platform/engine/engine.h"
#include "platform/store/encrypted_store.h"

namespace mb {

// The encrypting store of a run, made on first use from the engine's Prefs and the data folder
// (a run without a data folder uses a key of its own for the run).
class PuzzlePrefs : public EngineModule {
  public:
    static constexpr std::string_view KEY_FILE = "puzzle.key";
    static EncryptedStore& Of(Engine& engine);

  private:
    std::unique_ptr<EncryptedStore> store_;
};

// One stored number with a default; ChangeValue tells the listeners the new value.
template <class T>
class StoredValue {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double>);

  public:
    StoredValue(EncryptedStore& store, std::string key, T defaultValue)
        : store_(store), key_(std::move(key)), default_(defaultValue) {}
    // Each type with the store's operation of that type.
    T GetValue() const {
        if constexpr (std::is_same_v<T, int>) return store_.GetInt(key_, default_);
        if constexpr (std::is_same_v<T, float>) return store_.GetFloat(key_, default_);
        if constexpr (std::is_same_v<T, double>) return store_.GetDouble(key_, default_);
    }
    void SetValue(T value) {
        if constexpr (std::is_same_v<T, int>) store_.SetInt(key_, value);
        if constexpr (std::is_same_v<T, float>) store_.SetFloat(key_, value);
        if constexpr (std::is_same_v<T, double>) store_.SetDouble(key_, value);
    }
    void ChangeValue(T delta) {
        const T value = GetValue() + delta;
        SetValue(value);
        onValueChanged.Emit(value);
    }
    Signal<T> onValueChanged;

  private:
    EncryptedStore& store_;
    std::string key_;
    T default_;
};

// Levels unlocked per world, the kit's current level and stars.
class PZLevelController {
  public:
    explicit PZLevelController(EncryptedStore& store) : store_(store) {}
    int GetUnlockLevel(int world) const;
    void SetUnlockLevel(int world, int level);
    int GetCurrentLevel() const;
    void SetCurrentLevel(int level);
    int GetMovedLevel() const;
    void SetMovedLevel(int value);
    int GetNumStar(int level, int defaultStar) const;
    // Keeps the larger of the stored and the new value.
    void SetNumStar(int level, int value);

  private:
    EncryptedStore& store_;
};

// The kit's own coin balance ("pz_coins"), apart from the cow game's coins.
class PZCurrencyController {
  public:
    explicit PZCurrencyController(EncryptedStore& store) : store_(store) {}
    int GetBalance() const;
    void SetBalance(int value);  // writes and saves
    void CreditBalance(int value);
    // False and no change when the balance is smaller than `value`.
    bool DebitBalance(int value);
    Signal<> onBalanceChanged;
    Signal<int> onBallanceIncreased;

  private:
    EncryptedStore& store_;
};

// Per-level values: the saved board, how often the level was started, whether its gift was given.
class PZUtils {
  public:
    explicit PZUtils(EncryptedStore& store) : store_(store) {}
    std::string GetLevelData(int world, int level) const;
    void SetLevelData(int world, int level, std::string_view data);
    void IncreaseNumMoves(int world, int level);
    int GetNumMoves(int world, int level) const;
    bool IsGiftReceived(int world, int level) const;
    void ReceiveGift(int world, int level);

  private:
    EncryptedStore& store_;
};

// Actions allowed once per period, timed by the wall clock in seconds.
class PZCUtils {
  public:
    PZCUtils(EncryptedStore& store, Engine& engine) : store_(store), engine_(engine) {}
    // With a stamp: whether `time` whole seconds have passed since it. Without: true if
    // `availableFirstTime`, else the stamp is set now and the answer is false.
    bool IsActionAvailable(std::string_view action, int time, bool availableFirstTime = false);
    void SetActionTime(std::string_view action);
    double GetActionTime(std::string_view action) const;
    double GetActionDeltaTime(std::string_view action) const;  // 0 without a stamp
    double GetCurrentTime() const;                             // seconds of the wall clock

  private:
    EncryptedStore& store_;
    Engine& engine_;
};

// Counts an entry into a puzzle scene ("numof_enter_scene_" + name) and returns the new count.
int CountSceneEntry(EncryptedStore& store, std::string_view sceneName);

}  // namespace mb
