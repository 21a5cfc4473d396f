#include "core/character_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/level_up_manager.h"
#include "core/main.h"
#include "core/main_prefs.h"
#include "cow/cow_controller.h"
#include "cow/cow_skin.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"
#include "ui/forms_manager.h"

namespace mb {

namespace {

using P = MainPrefs;

int SaturateToInt(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Whole intervals of a signed span, cut towards zero. Spans of centuries would leave the int
// range, so they stop at its ends instead.
int WholeIntervals(double seconds, double interval) {
    const double n = std::trunc(seconds / interval);
    if (n >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (n <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

// The percent rule: add or take away, then hold inside 0..100. Done in 64 bits because an away
// span or a value from another scene may be far outside the range.
int ChangedPercent(int old, int value, bool increase) {
    const int64_t v = increase ? int64_t{old} + value : int64_t{old} - value;
    return static_cast<int>(
        std::min<int64_t>(std::max<int64_t>(v, 0), CharacterValues::MAX_PERCENT));
}

bool ReadBool(const Prefs& prefs, std::string_view key) {
    return prefs.GetInt(key, 0) == 1;
}

void WriteBool(Prefs& prefs, std::string_view key, bool value) {
    prefs.SetInt(key, value ? 1 : 0);
}

std::string PercentText(int value) {
    return fmt::format(fmt::runtime(CharacterValues::PATTERN_PERCENT), value);
}

// The button and slider animators are the cow controller's; none in a scene without one.
CowController* CowOf(const Main* main) {
    return main ? main->cowController : nullptr;
}

void ShowPercent(Text* text, Image* fill, int value) {
    if (text) text->text = PercentText(value);
    if (fill) fill->SetFillAmount(static_cast<float>(value) / CharacterValues::MAX_PERCENT);
}

}  // namespace

// --- Lifecycle ---

void CharacterValues::Initialize(Main& mainRoot) {
    main = &mainRoot;
    // Our Text always wraps at its rect, so the name needs no overflow setting.
    if (inputFieldName) {
        inputFieldName->onEndEdit = [self = Handle<CharacterValues>(this)](const std::string&) {
            if (CharacterValues* cv = self.Get()) cv->OnEndEditCharacterName();
        };
    }
    LoadPrefs();
    AlreadyRun = true;
}

void CharacterValues::OnApplicationFocus(bool hasFocus) {
    // The engine may report focus before the scene's start has loaded anything.
    if (!AlreadyRun) return;
    if (hasFocus) {
        LoadPrefs();
        AlreadyRun = true;
    } else {
        SavePrefs();
    }
}

void CharacterValues::OnApplicationQuit() {
    // No AlreadyRun test: the level guard in SavePrefs keeps an unloaded record out of the store.
    SavePrefs();
}

DateTime CharacterValues::Now() const {
    return GetEngine().Module<Runtime>().Now();
}

// --- Record ---

void CharacterValues::LoadPrefs() {
    Prefs& prefs = GetEngine().Module<Prefs>();

    const DateTime now = Now();
    Year = prefs.GetInt(P::PREF_DATE_YEAR, now.Year());
    Month = prefs.GetInt(P::PREF_DATE_MONTH, now.Month());
    Day = prefs.GetInt(P::PREF_DATE_DAY, now.Day());
    Hour = prefs.GetInt(P::PREF_TIME_HOUR, now.Hour());
    Minutes = prefs.GetInt(P::PREF_TIME_MIN, now.Minute());
    Seconds = prefs.GetInt(P::PREF_TIME_SEC, now.Second());

    WaterPercent = prefs.GetInt(P::PREF_WATER_PERCENT, P::DEFAULT_WATER_PERCENT);
    FoodPercent = prefs.GetInt(P::PREF_FOOD_PERCENT, P::DEFAULT_FOOD_PERCENT);
    FunPercent = prefs.GetInt(P::PREF_FUN_PERCENT, P::DEFAULT_FUN_PERCENT);
    SleepPercent = prefs.GetInt(P::PREF_SLEEP_PERCENT, P::DEFAULT_SLEEP_PERCENT);
    IsSleeping = ReadBool(prefs, P::PREF_IS_SLEEPING);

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

    WriteBool(prefs, std::string(P::PREF_PREFIX_HAVE_SKIN) + "1", true);

    Chicken = ReadBool(prefs, P::PREF_CHICKEN);
    Pigs = ReadBool(prefs, P::PREF_PIGS);
    Horse = ReadBool(prefs, P::PREF_HORSE);
    AudioAppStopped = ReadBool(prefs, P::PREF_AUDIO_APP_STATE);

    const std::string nowText = FormatDateText(now);
    FirstEggDate = prefs.GetString(P::PREF_FIRST_EGG_DATE, nowText);
    IsHintMilking = ReadBool(prefs, P::PREF_HINT_MILKING);
    LastSavedFarmDate = prefs.GetString(P::PREF_LAST_SAVED_FARM_DATE, nowText);
    House = prefs.GetString(P::PREF_MAIN_HOUSE, House);
    Windmill = prefs.GetString(P::PREF_MAIN_WINDMILL, Windmill);

    WriteBool(prefs, std::string(P::PREF_PREFIX_HOUSE_) + "0", true);
    WriteBool(prefs, std::string(P::PREF_PREFIX_WINDMILL_) + "0", true);

    if (CowName.empty()) CowName = P::DEFAULT_COW_NAME;
    if (LastSavedFarmDate.empty()) LastSavedFarmDate = nowText;
    if (FirstEggDate.empty()) FirstEggDate = nowText;
    if (House.empty()) House = P::DEFAULT_HOUSE;
    if (Windmill.empty()) Windmill = P::DEFAULT_WINDMILL;

    HadAwayDecreaseValues();

    UpdateGUICoins();
    UpdateGUILevel();
    UpdateCharacterName();
    UpdateCowMilkPercent(0, true);
    SetCowSkin(std::string(P::PREFIX_BUTTON_COW_SKIN) + std::to_string(CowSkin));

    StartCheckForBounceGames();
    ShowPercentShortAnimations();

    IsLoadPrefs = true;
}

void CharacterValues::HadAwayDecreaseValues() {
    std::optional<DateTime> old = DateTime::FromParts(Year, Month, Day, Hour, Minutes, Seconds);
    if (!old) {
        // An unreadable date counts as now: no decay, and the next save writes a real one.
        const DateTime now = Now();
        Year = now.Year();
        Month = now.Month();
        Day = now.Day();
        Hour = now.Hour();
        Minutes = now.Minute();
        Seconds = now.Second();
        old = now;
    }
    const double s = SpanTheDateTimeGlobal(*old, Now()).TotalSeconds();
    // Negative when the clock was set back: the same rule then moves the needs the other way.
    UpdateWaterPercent(WholeIntervals(s, TIMER_DECREASE_WATER), false);
    UpdateFoodPercent(WholeIntervals(s, TIMER_DECREASE_FOOD), false);
    UpdateFunPercent(WholeIntervals(s, TIMER_DECREASE_FUN), false);
    UpdateSleepPercent(WholeIntervals(s, TIMER_DECREASE_SLEEP), IsSleeping);
}

void CharacterValues::SavePrefs() {
    Prefs& prefs = GetEngine().Module<Prefs>();

    // A record that was never loaded still has Level 0; it must not overwrite the stored one.
    if (prefs.GetInt(P::PREF_LEVEL, P::DEFAULT_LEVEL_VALUE) > Level) return;
    prefs.SetInt(P::PREF_LEVEL, Level);

    const DateTime now = Now();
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
    WriteBool(prefs, P::PREF_CHICKEN, Chicken);
    WriteBool(prefs, P::PREF_PIGS, Pigs);
    WriteBool(prefs, P::PREF_HORSE, Horse);
    prefs.SetInt(P::PREF_WATER_COUNT, WaterCount);
    prefs.SetInt(P::PREF_FOOD_COUNT, FoodCount);
    prefs.SetInt(P::PREF_MILK_BUCKET_COUNT, MilkBucketCount);
    prefs.SetInt(P::PREF_COW_MILK_VALUE, CowMilkPercent);
    WriteBool(prefs, P::PREF_IS_SLEEPING, IsSleeping);
    WriteBool(prefs, P::PREF_AUDIO_APP_STATE, AudioAppStopped);
    prefs.SetString(P::PREF_MAIN_HOUSE, House);
    prefs.SetString(P::PREF_MAIN_WINDMILL, Windmill);
    // The name is not part of the save: it is written when its edit ends.

    prefs.Save();
}

void CharacterValues::Processing() {
    if (!IsLoadPrefs) return;
    DecreaseValues();
    CoinsLerp();
    ShowExitForm();
}

void CharacterValues::DecreaseValues() {
    const float dt = GetEngine().DeltaTime();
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
        UpdateSleepPercent(1, IsSleeping);
        timerDecreaseSleep = 0;
    }
}

void CharacterValues::ShowExitForm() {
    if (!GetEngine().Module<Input>().BackKeyDown()) return;
    if (main == nullptr || main->formsManager == nullptr) return;
    if (main->formsManager->IsFormOpened) return;
    main->formsManager->ShowForm(FormsManager::FORM_EXIT);
}

// --- Needs and milk ---

void CharacterValues::UpdateWaterPercent(int value, bool increase) {
    WaterPercent = ChangedPercent(WaterPercent, value, increase);
    if (CowController* cow = CowOf(main)) {
        CheckForBounceButton(cow->animatorWater.Get(), WaterPercent);
        CheckForBounceShopButton(cow->animatorShop.Get());
    }
    UpdateGUIWaterPercent();
}

void CharacterValues::UpdateFoodPercent(int value, bool increase) {
    FoodPercent = ChangedPercent(FoodPercent, value, increase);
    if (CowController* cow = CowOf(main)) {
        CheckForBounceButton(cow->animatorFood.Get(), FoodPercent);
        CheckForBounceShopButton(cow->animatorShop.Get());
    }
    UpdateGUIFoodPercent();
}

void CharacterValues::UpdateFunPercent(int value, bool increase) {
    FunPercent = ChangedPercent(FunPercent, value, increase);
    if (CowController* cow = CowOf(main)) CheckForBounceButton(cow->animatorFun.Get(), FunPercent);
    UpdateGUIFunPercent();
}

void CharacterValues::UpdateSleepPercent(int value, bool increase) {
    SleepPercent = ChangedPercent(SleepPercent, value, increase);
    CheckForSleepBounce();
    UpdateGUISleepPercent();
    if (CowController* cow = CowOf(main)) CheckForBounceShopButton(cow->animatorShop.Get());
}

void CharacterValues::UpdateCowMilkPercent(int value, bool increase) {
    CowMilkPercent = ChangedPercent(CowMilkPercent, value, increase);
    CheckForBounceSliderMilk();
    UpdateGUICowMilkPercent();
    if (CowController* cow = CowOf(main)) CheckForBounceShopButton(cow->animatorShop.Get());
}

void CharacterValues::UpdateGUIWaterPercent() {
    ShowPercent(textWaterPercent, imageWaterPercentFill, WaterPercent);
    ChangePercentCircleColor(imageWaterBackground, WaterPercent);
}

void CharacterValues::UpdateGUIFoodPercent() {
    ShowPercent(textFoodPercent, imageFoodPercentFill, FoodPercent);
    ChangePercentCircleColor(imageFoodBackground, FoodPercent);
}

void CharacterValues::UpdateGUIFunPercent() {
    ShowPercent(textFunPercent, imageFunPercentFill, FunPercent);
    ChangePercentCircleColor(imageFunBackground, FunPercent);
}

void CharacterValues::UpdateGUISleepPercent() {
    ShowPercent(textSleepPercent, imageSleepPercentFill, SleepPercent);
    ChangePercentCircleColor(imageSleepBackground, SleepPercent);
}

void CharacterValues::UpdateGUICowMilkPercent() {
    if (textCowMilkPercent) textCowMilkPercent->text = PercentText(CowMilkPercent);
    if (sliderCowMilk) sliderCowMilk->SetValue(static_cast<float>(CowMilkPercent));
}

void CharacterValues::ChangePercentCircleColor(Image* image, int value) {
    if (image == nullptr) return;
    if (value >= MIN_PERCENT_RED_CIRCLE) {
        image->sprite = spriteGrayCircle.sprite;
        image->color = spriteGrayCircle.color;
    } else {
        // A low need shows a full red ring whatever its fill.
        image->sprite = spriteRedCircle.sprite;
        image->color = spriteRedCircle.color;
        image->SetFillAmount(1);
    }
}

// --- Skin and name ---

void CharacterValues::SetCowSkin(std::string_view cowSkinName) {
    // Our skin "materials" are the looks of the skin table, named by index after the prefix.
    const CowSkinLook* look = nullptr;
    if (cowSkinName.starts_with(P::PREFIX_BUTTON_COW_SKIN)) {
        const std::string_view digits = cowSkinName.substr(P::PREFIX_BUTTON_COW_SKIN.size());
        if (!digits.empty() && digits.size() <= 9 &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            look = FindCowSkinLook(std::stoi(std::string(digits)));
    }
    if (look == nullptr) {
        Log("cow skin: no material {}{}", SKIN_MATERIAL_FOLDER, cowSkinName);
        return;
    }
    ApplyCowSkinLook(*look, cowRenderer, cowPatchRenderers);
}

void CharacterValues::UpdateCharacterName() {
    if (inputFieldName == nullptr) return;
    inputFieldName->SetText(
        GetEngine().Module<Prefs>().GetString(P::PREF_COW_NAME, P::DEFAULT_COW_NAME));
}

void CharacterValues::OnEndEditCharacterName() {
    if (inputFieldName == nullptr) return;
    // Written at once but made durable only by the next save's flush.
    GetEngine().Module<Prefs>().SetString(P::PREF_COW_NAME, inputFieldName->GetText());
}

// --- Coins, XP and level ---

void CharacterValues::UpdateCoins(int value, bool increase) {
    // The counter runs from the balance before this change, whatever it was showing.
    tempCoins.x = static_cast<float>(Coins);
    if (increase) {
        Coins = SaturateToInt(int64_t{Coins} + value);
    } else if (Coins != 0) {
        // No lower limit: every caller checks the balance before it charges.
        Coins = SaturateToInt(int64_t{Coins} - value);
    } else {
        Log("{}", LOG_NO_MONEY);
        return;
    }
    targetCoins.x = static_cast<float>(Coins);
    isCoinsProcessing = true;
    CoinsLerp();
}

void CharacterValues::CoinsLerp() {
    if (!isCoinsProcessing) return;
    const float t = std::clamp(GetEngine().DeltaTime() * COINS_SPEED, 0.0f, 1.0f);
    tempCoins = tempCoins + (targetCoins - tempCoins) * t;
    // nearbyint rounds in the default mode: nearest, halves to even.
    if (textCoins)
        textCoins->text =
            fmt::format("{}", static_cast<long long>(std::nearbyint(double{tempCoins.x})));
    if (std::fabs(tempCoins.x - targetCoins.x) < FLOAT_MIN) isCoinsProcessing = false;
}

void CharacterValues::UpdateGUICoins() {
    if (textCoins) textCoins->text = std::to_string(Coins);
}

void CharacterValues::UpdateXP(int value, bool increase) {
    const int64_t xp = std::max<int64_t>(increase ? int64_t{XP} + value : int64_t{XP} - value, 0);
    if (xp >= 100) {
        // One level per call, however large the excess; the excess is dropped.
        XP = 0;
        if (main && main->levelUpManager) main->levelUpManager->ShowFormLevelUp();
    } else {
        XP = static_cast<int>(xp);
    }
    UpdateGUIXP();
}

void CharacterValues::UpdateGUIXP() {
    if (textXP) textXP->text = fmt::format(fmt::runtime(PATTERN_XP), XP);
    if (imageLevelXP) imageLevelXP->SetFillAmount(static_cast<float>(XP) / 100.0f);
}

void CharacterValues::UpdateLevel(int value, bool increase) {
    const int64_t level = increase ? int64_t{Level} + value : int64_t{Level} - value;
    Level = SaturateToInt(std::max<int64_t>(level, 1));
    UpdateGUILevel();
}

void CharacterValues::UpdateGUILevel() {
    if (textLevel) textLevel->text = std::to_string(Level);
}

// --- Dates ---

TimeSpan CharacterValues::SpanTheDateTime(DateTime oldDate, DateTime nowDate) const {
    return nowDate - oldDate;
}

TimeSpan CharacterValues::SpanTheDateTimeGlobal(DateTime oldDate, DateTime nowDate) {
    mTimeSpan = SpanTheDateTime(oldDate, nowDate);
    return mTimeSpan;
}

}  // namespace mb
