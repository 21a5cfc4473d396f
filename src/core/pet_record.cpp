/*
 * Keeps the pet's state in memory and moves it to and from the settings store. Load reads the
 * fields, repairs what is out of range or empty, and finally applies the decay for the time away;
 * after that DecreaseValues applies the same decay from frame time. Changes go through the Update
 * methods, which bound the value where a bound applies and then emit a signal for listeners. Save
 * writes the record with the current time, and that time is where the next away span begins.
 */
#include "core/pet_record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/main_prefs.h"
#include "core/stored_numbers.h"
#include "platform/engine/log.h"
#include "platform/store/prefs.h"

namespace mb {

namespace {

using P = MainPrefs;

// Whole intervals of a signed span, cut towards zero. Spans of centuries would leave the int
// range, so they stop at its ends instead.
int WholeIntervals(double seconds, double interval) {
    // Truncation treats both directions alike: with an interval of 60, 125 seconds give 2 and -125
    // give -2, where rounding down would give -3.
    const double n = std::trunc(seconds / interval);
    // The limits are tested before the cast, since converting a double outside the int range is
    // undefined behaviour.
    if (n >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (n <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

// The percent rule: add or take away, then hold inside 0..100. Done in 64 bits because an away
// span or a value from another scene may be far outside the range.
int ChangedPercent(int old, int value, bool increase) {
    // For example, 20 less 35 gives -15, held at 0, and 90 plus 25 gives 115, held at the maximum.
    const int64_t v = increase ? int64_t{old} + value : int64_t{old} - value;
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(v, 0), PetRecord::MAX_PERCENT));
}

// Turns an amount and a direction into one signed delta; widening first keeps the lowest int
// negatable.
int64_t Signed(int value, bool increase) {
    return increase ? int64_t{value} : -int64_t{value};
}

}  // namespace

// --- Store ---

void PetRecord::Load(Prefs& prefs, DateTime now) {
    // Each missing part falls back to the same part of now, so an empty store yields a span of
    // under a second.
    Year = prefs.GetInt(P::PREF_DATE_YEAR, now.Year());
    Month = prefs.GetInt(P::PREF_DATE_MONTH, now.Month());
    Day = prefs.GetInt(P::PREF_DATE_DAY, now.Day());
    Hour = prefs.GetInt(P::PREF_TIME_HOUR, now.Hour());
    Minutes = prefs.GetInt(P::PREF_TIME_MIN, now.Minute());
    Seconds = prefs.GetInt(P::PREF_TIME_SEC, now.Second());

    // These are plain assignments, so no signal goes out until the away decrease at the end.
    WaterPercent = prefs.GetInt(P::PREF_WATER_PERCENT, P::DEFAULT_WATER_PERCENT);
    FoodPercent = prefs.GetInt(P::PREF_FOOD_PERCENT, P::DEFAULT_FOOD_PERCENT);
    FunPercent = prefs.GetInt(P::PREF_FUN_PERCENT, P::DEFAULT_FUN_PERCENT);
    SleepPercent = prefs.GetInt(P::PREF_SLEEP_PERCENT, P::DEFAULT_SLEEP_PERCENT);
    IsSleeping = ReadStoredBool(prefs, P::PREF_IS_SLEEPING);

    // Out-of-range values stay as read here; the away decrease and the milk update clamp them.
    CowName = prefs.GetString(P::PREF_COW_NAME, P::DEFAULT_COW_NAME);
    Level = prefs.GetInt(P::PREF_LEVEL, P::DEFAULT_LEVEL_VALUE);
    XP = prefs.GetInt(P::PREF_XP, P::DEFAULT_XP_VALUE);
    Coins = prefs.GetInt(P::PREF_COINS, P::DEFAULT_COINS_VALUE);
    WaterCount = prefs.GetInt(P::PREF_WATER_COUNT, P::DEFAULT_WATER_VALUE);
    FoodCount = prefs.GetInt(P::PREF_FOOD_COUNT, P::DEFAULT_FOOD_VALUE);
    MilkBucketCount = prefs.GetInt(P::PREF_MILK_BUCKET_COUNT, P::DEFAULT_MILK_BUCKET_VALUE);
    CowMilkPercent = prefs.GetInt(P::PREF_COW_MILK_VALUE, P::DEFAULT_COW_MILK_VALUE);
    CowSkin = prefs.GetInt(P::PREF_COW_SKIN, P::DEFAULT_COW_SKIN);
    // A count, balance or level below its range (a damaged store) comes in at its lower end. XP
    // above 99 and needs outside 0..100 are kept: the level-up and the clamps take care of them.
    const auto atLeast = [](int& value, int lowest, std::string_view key) {
        if (value >= lowest) return;
        Log("pet record: stored {} {} is below {}; read as {}", key, value, lowest, lowest);
        value = lowest;
    };
    atLeast(Level, 1, P::PREF_LEVEL);
    atLeast(XP, 0, P::PREF_XP);
    atLeast(Coins, 0, P::PREF_COINS);
    atLeast(WaterCount, 0, P::PREF_WATER_COUNT);
    atLeast(FoodCount, 0, P::PREF_FOOD_COUNT);
    atLeast(MilkBucketCount, 0, P::PREF_MILK_BUCKET_COUNT);

    // Written to the store itself, so any scene that reads the ownership key finds the default
    // skin owned. The number is the skin index plus one, hence "1" for index 0.
    WriteStoredBool(prefs, std::string(P::PREF_PREFIX_HAVE_SKIN) + "1", true);

    Chicken = ReadStoredBool(prefs, P::PREF_CHICKEN);
    Pigs = ReadStoredBool(prefs, P::PREF_PIGS);
    Horse = ReadStoredBool(prefs, P::PREF_HORSE);
    AudioAppStopped = ReadStoredBool(prefs, P::PREF_AUDIO_APP_STATE);

    // Formatted once, so both dates fall back to the same text.
    const std::string nowText = FormatDateText(now);
    FirstEggDate = prefs.GetString(P::PREF_FIRST_EGG_DATE, nowText);
    IsHintMilking = ReadStoredBool(prefs, P::PREF_HINT_MILKING);
    LastSavedFarmDate = prefs.GetString(P::PREF_LAST_SAVED_FARM_DATE, nowText);
    // A missing key keeps the value the field already holds.
    House = prefs.GetString(P::PREF_MAIN_HOUSE, House);
    Windmill = prefs.GetString(P::PREF_MAIN_WINDMILL, Windmill);

    WriteStoredBool(prefs, std::string(P::PREF_PREFIX_HOUSE_) + "0", true);
    WriteStoredBool(prefs, std::string(P::PREF_PREFIX_WINDMILL_) + "0", true);

    // The fallbacks above cover only a missing key; a key that is present but holds an empty text
    // is caught here.
    if (CowName.empty()) CowName = P::DEFAULT_COW_NAME;
    if (LastSavedFarmDate.empty()) LastSavedFarmDate = nowText;
    if (FirstEggDate.empty()) FirstEggDate = nowText;
    if (House.empty()) House = P::DEFAULT_HOUSE;
    if (Windmill.empty()) Windmill = P::DEFAULT_WINDMILL;

    // Must come last: it needs the loaded date, the need percents and IsSleeping. It also emits
    // needChanged for the four needs, so listeners connected by then are called from inside Load.
    HadAwayDecreaseValues(now);
}

// Flushes only after a successful Write; a refused one returns false and leaves the store as it
// was.
bool PetRecord::Save(Prefs& prefs, DateTime now) const {
    if (!Write(prefs, now)) return false;
    prefs.Save();
    return true;
}

bool PetRecord::Write(Prefs& prefs, DateTime now) const {
    // A record with a lower level than the stored one must not overwrite it: with 5 stored and 4
    // here, nothing is written. This check has to stay ahead of the first SetInt, or a refused
    // save would leave the store half changed. Equal levels pass.
    if (prefs.GetInt(P::PREF_LEVEL, P::DEFAULT_LEVEL_VALUE) > Level) return false;
    prefs.SetInt(P::PREF_LEVEL, Level);

    // The time of this write, not the date parts held in the record, which keep their loaded
    // values.
    prefs.SetInt(P::PREF_TIME_SEC, now.Second());
    prefs.SetInt(P::PREF_TIME_MIN, now.Minute());
    prefs.SetInt(P::PREF_TIME_HOUR, now.Hour());
    prefs.SetInt(P::PREF_DATE_DAY, now.Day());
    prefs.SetInt(P::PREF_DATE_MONTH, now.Month());
    prefs.SetInt(P::PREF_DATE_YEAR, now.Year());

    prefs.SetInt(P::PREF_WATER_PERCENT, WaterPercent);
    prefs.SetInt(P::PREF_FOOD_PERCENT, FoodPercent);
    prefs.SetInt(P::PREF_FUN_PERCENT, FunPercent);
    prefs.SetInt(P::PREF_SLEEP_PERCENT, SleepPercent);
    prefs.SetInt(P::PREF_COINS, Coins);
    prefs.SetInt(P::PREF_XP, XP);
    prefs.SetInt(P::PREF_COW_SKIN, CowSkin);
    WriteStoredBool(prefs, P::PREF_CHICKEN, Chicken);
    WriteStoredBool(prefs, P::PREF_PIGS, Pigs);
    WriteStoredBool(prefs, P::PREF_HORSE, Horse);
    prefs.SetInt(P::PREF_WATER_COUNT, WaterCount);
    prefs.SetInt(P::PREF_FOOD_COUNT, FoodCount);
    prefs.SetInt(P::PREF_MILK_BUCKET_COUNT, MilkBucketCount);
    prefs.SetInt(P::PREF_COW_MILK_VALUE, CowMilkPercent);
    WriteStoredBool(prefs, P::PREF_IS_SLEEPING, IsSleeping);
    WriteStoredBool(prefs, P::PREF_AUDIO_APP_STATE, AudioAppStopped);
    prefs.SetString(P::PREF_MAIN_HOUSE, House);
    prefs.SetString(P::PREF_MAIN_WINDMILL, Windmill);
    // The name is not part of the save: it is written when its edit ends.
    return true;
}

// --- Time ---

void PetRecord::HadAwayDecreaseValues(DateTime now) {
    // Empty when the six stored numbers form no valid date. With a valid date the parts are left
    // unchanged, so calling this twice without a new Load would apply the same span again.
    std::optional<DateTime> old = DateTime::FromParts(Year, Month, Day, Hour, Minutes, Seconds);
    if (!old) {
        // An unreadable date counts as now: no decay, and the next save writes a real one.
        Year = now.Year();
        Month = now.Month();
        Day = now.Day();
        Hour = now.Hour();
        Minutes = now.Minute();
        Seconds = now.Second();
        old = now;
    }
    const double s = SpanTheDateTimeGlobal(*old, now).TotalSeconds();
    // Negative when the clock was set back: the same rule then moves the needs the other way.
    UpdateWaterPercent(WholeIntervals(s, TIMER_DECREASE_WATER), false);
    UpdateFoodPercent(WholeIntervals(s, TIMER_DECREASE_FOOD), false);
    UpdateFunPercent(WholeIntervals(s, TIMER_DECREASE_FUN), false);
    // Sleep runs both ways: three intervals away turn 20 into 23 for a sleeping cow and into 17
    // for one awake.
    UpdateSleepPercent(WholeIntervals(s, TIMER_DECREASE_SLEEP), IsSleeping);
}

// Each need has its own timer and loses at most one point per call, however large dt is. The away
// span is handled separately by HadAwayDecreaseValues.
void PetRecord::DecreaseValues(float dt) {
    timerDecreaseWater += dt;
    timerDecreaseFood += dt;
    timerDecreaseFun += dt;
    timerDecreaseSleep += dt;
    // The excess over an interval is dropped with the reset.
    if (timerDecreaseWater > TIMER_DECREASE_WATER) {
        UpdateWaterPercent(1, false);
        timerDecreaseWater = 0;
    }
    if (timerDecreaseFood > TIMER_DECREASE_FOOD) {
        UpdateFoodPercent(1, false);
        timerDecreaseFood = 0;
    }
    if (timerDecreaseFun > TIMER_DECREASE_FUN) {
        UpdateFunPercent(1, false);
        timerDecreaseFun = 0;
    }
    if (timerDecreaseSleep > TIMER_DECREASE_SLEEP) {
        // The sleeping flag is the direction, so the same timer restores sleep while the cow
        // sleeps and drains it otherwise.
        UpdateSleepPercent(1, IsSleeping);
        timerDecreaseSleep = 0;
    }
}

TimeSpan PetRecord::SpanTheDateTime(DateTime oldDate, DateTime nowDate) const {
    // Positive when nowDate is the later one; swapping the arguments would turn decay into
    // recovery.
    return nowDate - oldDate;
}

TimeSpan PetRecord::SpanTheDateTimeGlobal(DateTime oldDate, DateTime nowDate) {
    // Also remembers the span in the record, which is why this one is not const.
    mTimeSpan = SpanTheDateTime(oldDate, nowDate);
    return mTimeSpan;
}

// --- Needs and milk ---

void PetRecord::UpdateWaterPercent(int value, bool increase) {
    WaterPercent = ChangedPercent(WaterPercent, value, increase);
    // Emitted even when the clamp left the percent as it was, so listeners can't take the signal
    // as proof of a change.
    needChanged.Emit(Need::Water);
}

void PetRecord::UpdateFoodPercent(int value, bool increase) {
    FoodPercent = ChangedPercent(FoodPercent, value, increase);
    needChanged.Emit(Need::Food);
}

void PetRecord::UpdateFunPercent(int value, bool increase) {
    FunPercent = ChangedPercent(FunPercent, value, increase);
    needChanged.Emit(Need::Fun);
}

void PetRecord::UpdateSleepPercent(int value, bool increase) {
    SleepPercent = ChangedPercent(SleepPercent, value, increase);
    needChanged.Emit(Need::Sleep);
}

void PetRecord::UpdateCowMilkPercent(int value, bool increase) {
    CowMilkPercent = ChangedPercent(CowMilkPercent, value, increase);
    needChanged.Emit(Need::Milk);
}

// --- Coins, XP and level ---

void PetRecord::UpdateCoins(int value, bool increase) {
    // Taken before the change and sent with the signal, so a listener can know both the old and
    // the new balance.
    const int before = Coins;
    // Only a charge on a balance of exactly 0 stops here, with a log line and no signal; adding to
    // 0 goes on.
    if (!increase && Coins == 0) {
        Log("{}", LOG_NO_MONEY);
        return;
    }
    // No lower limit: every caller checks the balance before it charges.
    Coins = SaturatingAdd(Coins, Signed(value, increase));
    coinsChanged.Emit(before);
}

void PetRecord::UpdateXP(int value, bool increase) {
    // Summed in 64 bits, so a huge gain can't wrap around and miss the level-up test; a loss stops
    // at 0.
    const int64_t xp = std::max<int64_t>(increase ? int64_t{XP} + value : int64_t{XP} - value, 0);
    if (xp >= XP_PER_LEVEL) {
        // XP beyond the threshold is not carried over, and one call raises at most one level-up.
        // XP is reset before the signal, so its handlers already see 0. The level is not changed
        // here.
        XP = 0;
        levelUp.Emit();
    } else {
        XP = static_cast<int>(xp);
    }
    xpChanged.Emit();
}

void PetRecord::UpdateLevel(int value, bool increase) {
    // Never falls below 1: level 2 less 5 gives 1. After a decrease, Write refuses to save while
    // the stored level is higher.
    Level = std::max(SaturatingAdd(Level, Signed(value, increase)), 1);
    levelChanged.Emit();
}

// --- Stock and belongings ---

void PetRecord::UpdateWaterCount(int value, bool increase) {
    // No lower bound is applied here, unlike the percents; Load raises a negative stored count to
    // 0.
    WaterCount = SaturatingAdd(WaterCount, Signed(value, increase));
    stockChanged.Emit();
}

void PetRecord::UpdateFoodCount(int value, bool increase) {
    FoodCount = SaturatingAdd(FoodCount, Signed(value, increase));
    stockChanged.Emit();
}

void PetRecord::UpdateMilkBucketCount(int value, bool increase) {
    MilkBucketCount = SaturatingAdd(MilkBucketCount, Signed(value, increase));
    stockChanged.Emit();
}

void PetRecord::ChooseCowSkin(int index) {
    // Takes the zero-based index as given, without checking the range or whether the skin is
    // owned.
    CowSkin = index;
    skinChanged.Emit();
}

}  // namespace mb
