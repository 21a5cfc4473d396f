// The pet record: the cow's four needs and its milk, the player's coins, XP, level, stock and
// belongings, as data and rules. It loads from and saves to the settings store, ages the needs by
// the time away and as frames pass, clamps every change, and tells its listeners what changed.
// It knows no widget, form or scene: the main scene binds it to its canvas (CharacterValues) and
// a side scene can load, change and save one of its own.
#pragma once

#include <string>

#include "core/signal.h"
#include "platform/engine/clock.h"

namespace mb {

class Prefs;

enum class Need { Water, Food, Fun, Sleep, Milk };

class PetRecord {
  public:
    // Seconds per percent of each need; sleep is lost at this rate while awake, gained asleep.
    static constexpr float TIMER_DECREASE_WATER = 60.0f;
    static constexpr float TIMER_DECREASE_FOOD = 70.0f;
    static constexpr float TIMER_DECREASE_FUN = 75.0f;
    static constexpr float TIMER_DECREASE_SLEEP = 80.0f;
    static constexpr int MAX_PERCENT = 100;
    static constexpr int XP_PER_LEVEL = 100;
    static constexpr std::string_view LOG_NO_MONEY = "Sorry! No money";

    // --- The record (what the store holds) ---
    int WaterPercent = 0;
    int FoodPercent = 0;
    int FunPercent = 0;
    int SleepPercent = 0;
    bool IsSleeping = false;
    int Coins = 0;
    int CowSkin = 0;
    bool Chicken = false;
    bool Pigs = false;
    bool Horse = false;
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minutes = 0;
    int Seconds = 0;
    std::string CowName;
    int Level = 0;  // 0 until the first load; the save guard relies on it
    int XP = 0;
    int WaterCount = 0;
    int FoodCount = 0;
    int MilkBucketCount = 0;
    int CowMilkPercent = 0;
    std::string House;
    std::string Windmill;
    std::string FirstEggDate;
    std::string LastSavedFarmDate;
    bool AudioAppStopped = false;
    TimeSpan mTimeSpan;  // the span of the last away decrease
    bool IsHintMilking = false;
    // Frame time gathered towards the next percent; never stored, so a partial interval is lost
    // with the record.
    float timerDecreaseWater = 0;
    float timerDecreaseFood = 0;
    float timerDecreaseFun = 0;
    float timerDecreaseSleep = 0;

    // --- What changed, for whoever shows it ---
    Signal<Need> needChanged;  // a need or the milk, after its clamp
    Signal<int> coinsChanged;  // the balance before the change
    Signal<> xpChanged;
    Signal<> levelChanged;
    Signal<> levelUp;       // the XP reached a level: the scene presents it
    Signal<> stockChanged;  // portions or buckets bought, sold or filled
    Signal<> skinChanged;   // CowSkin chose another coat

    // --- Store ---
    // Reads the whole record (missing keys as their defaults), marks the default skin, house and
    // windmill as owned, fills empty texts and ages the needs by the time since the stored date.
    void Load(Prefs& prefs, DateTime now);
    // Writes the record and the date `now`, then makes it durable. Refused (false, nothing
    // written) when the store holds a higher level: a record that was never loaded has level 0.
    bool Save(Prefs& prefs, DateTime now) const;
    // The same writes, left for the caller to make durable.
    bool Write(Prefs& prefs, DateTime now) const;

    // --- Time ---
    // The needs for the whole span since the stored date, in whole intervals; an unreadable date
    // counts as now.
    void HadAwayDecreaseValues(DateTime now);
    // One frame of `dt` seconds: a need drops (sleep moves) by one each time its interval is over.
    void DecreaseValues(float dt);
    TimeSpan SpanTheDateTime(DateTime oldDate, DateTime nowDate) const;
    TimeSpan SpanTheDateTimeGlobal(DateTime oldDate, DateTime nowDate);

    // --- Needs and milk: (value, increase) changes clamped to 0..100 ---
    void UpdateWaterPercent(int value, bool increase);
    void UpdateFoodPercent(int value, bool increase);
    void UpdateFunPercent(int value, bool increase);
    void UpdateSleepPercent(int value, bool increase);
    void UpdateCowMilkPercent(int value, bool increase);

    // --- Coins, XP and level ---
    // A charge from a balance of 0 is refused (logged); callers check the balance before.
    void UpdateCoins(int value, bool increase);
    // One level-up per call at 100 XP or more; the excess is dropped.
    void UpdateXP(int value, bool increase);
    // Never below 1.
    void UpdateLevel(int value, bool increase);

    // --- Stock and belongings ---
    void UpdateWaterCount(int value, bool increase);
    void UpdateFoodCount(int value, bool increase);
    void UpdateMilkBucketCount(int value, bool increase);
    void ChooseCowSkin(int index);
};

}  // namespace mb
