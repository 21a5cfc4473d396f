#include "yard/attention_cues.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "cow/cow_controller.h"
#include "platform/engine/animator.h"
#include "platform/engine/clock.h"
#include "ui/form_components.h"
#include "yard/character_values.h"
#include "yard/main.h"

namespace mb {

namespace {

using S = AttentionStates;

constexpr double SECONDS_PER_HOUR = 3600.0;
constexpr double SECONDS_PER_MINUTE = 60.0;
// The games button's second look comes this long after the first at the lowest levels.
constexpr double SHORT_WAIT_SECONDS = 120.0;
// Looks land just after the egg hour is over, not on its last second.
constexpr double EGG_HOUR_MARGIN_SECONDS = 2.0;

// From level `fromLevel` on, the farm is worth a visit after `minutes` away; the games button
// looks again after `waitSeconds`.
struct FarmRow {
    int fromLevel;
    double minutes;
    double waitSeconds;
};
constexpr FarmRow GAMES_BUTTON_ROWS[] = {
    {52, 52, CharacterValues::MAX_WAIT_SECONDS_FOR_GAMES},
    {22, 22, 1320},
    {15, 15, 900},
    {10, 10, 600},
    {3, 3, 180},
};
// The games form's farm entry uses the same rows, except that from level 52 on it asks after
// 30 minutes, while the games button waits its 52.
constexpr double FORM_FARM_MINUTES_FROM_52 = 30;

const FarmRow* RowOf(int level) {
    for (const FarmRow& row : GAMES_BUTTON_ROWS)
        if (level >= row.fromLevel) return &row;
    return nullptr;
}

bool EggsDue(double eggSeconds) {
    return eggSeconds > SECONDS_PER_HOUR || eggSeconds < 0;
}

bool FirstLevels(int level) {
    return level == 1 || level == 2;
}

CowController* CowOf(const Main* main) {
    return main ? main->cowController : nullptr;
}

Animator* Get(const Handle<Animator>& h) {
    return h.Get();
}

// Seconds from a stored date text to now; a text that does not parse counts as now.
double SecondsSince(const CharacterValues& values, const std::string& dateText, DateTime now) {
    const std::optional<DateTime> date = ParseDateText(dateText);
    if (!date) return 0;
    return values.SpanTheDateTime(*date, now).TotalSeconds();
}

}  // namespace

GamesButtonLook LookAtGamesButton(double eggSeconds, double farmSeconds, int level) {
    using B = GamesButtonLook::Button;
    const double farmMinutes = farmSeconds / SECONDS_PER_MINUTE;
    GamesButtonLook look;
    if (EggsDue(eggSeconds)) {
        look = {B::Bounce, SHORT_WAIT_SECONDS};
    } else if (farmMinutes > 1 && FirstLevels(level)) {
        look = {B::Bounce, SHORT_WAIT_SECONDS};
    } else if (level < 3) {
        look = {B::Rest, SHORT_WAIT_SECONDS};
    } else {
        const FarmRow& row = *RowOf(level);
        look = {farmMinutes >= row.minutes ? B::Bounce : B::Unchanged, row.waitSeconds};
    }
    // Inside the egg hour, look again as soon as it is over.
    if (eggSeconds > 0 && eggSeconds < SECONDS_PER_HOUR) {
        const double untilEggs =
            std::trunc(SECONDS_PER_HOUR - eggSeconds + EGG_HOUR_MARGIN_SECONDS);
        look.waitSeconds = std::min(look.waitSeconds, untilEggs);
    }
    look.waitSeconds =
        std::clamp(look.waitSeconds, 0.0, CharacterValues::MAX_WAIT_SECONDS_FOR_GAMES);
    return look;
}

bool CoopEntryBounces(double eggSeconds) {
    return EggsDue(eggSeconds);
}

bool FarmEntryBounces(double farmSeconds, int level) {
    const double farmMinutes = farmSeconds / SECONDS_PER_MINUTE;
    if (FirstLevels(level)) return farmMinutes > 1;
    const FarmRow* row = RowOf(level);
    if (row == nullptr) return false;
    const double minutes = row->fromLevel >= 52 ? FORM_FARM_MINUTES_FROM_52 : row->minutes;
    return farmMinutes >= minutes;
}

// --- CharacterValues: the rules ---

void CharacterValues::PlayButtonAttention(Animator* animatorBtn, std::string_view animState) {
    if (animatorBtn == nullptr) return;
    // Re-entering a loop would restart its motion every time a value ticks.
    if (animatorBtn->GetCurrentStateInfo(0).IsName(animState)) return;
    animatorBtn->CrossFadeInFixedTime(animState, S::CROSS_FADE_SECONDS, 0, 0);
}

void CharacterValues::CheckForBounceButton(Animator* animatorBtn, int percent) {
    const CowController* cow = CowOf(main);
    const bool milking = cow && cow->IsStartMilking;
    const bool calm = IsSleeping || milking || percent >= MIN_BOUNCE_EFFECT;
    PlayButtonAttention(animatorBtn, calm ? S::BUTTON_IDLE : S::BUTTON_UP_DOWN);
}

void CharacterValues::CheckForSleepBounce() {
    CowController* cow = CowOf(main);
    if (cow == nullptr) return;
    const bool tired = !IsSleeping && !cow->IsStartMilking && SleepPercent < MIN_BOUNCE_EFFECT;
    PlayButtonAttention(Get(cow->animatorSleep), tired ? S::BUTTON_UP_DOWN : S::BUTTON_IDLE);
    // Falling asleep, waking and milking change every other cue as well.
    CheckForBounceButton(Get(cow->animatorWater), WaterPercent);
    CheckForBounceButton(Get(cow->animatorFood), FoodPercent);
    CheckForBounceButton(Get(cow->animatorFun), FunPercent);
    CheckForBounceSliderMilk();
    CheckForBounceShopButton(Get(cow->animatorShop));
}

void CharacterValues::CheckForBounceShopButton(Animator* animatorBtn) {
    const CowController* cow = CowOf(main);
    if (IsSleeping || (cow && cow->IsStartMilking)) {
        PlayButtonAttention(animatorBtn, S::BUTTON_IDLE);
        return;
    }
    // Something to buy (no portion left) or to sell (a full bucket).
    const bool offer = WaterCount == 0 || FoodCount == 0 || MilkBucketCount > 0;
    PlayButtonAttention(animatorBtn, offer ? S::BUTTON_UP_DOWN : S::BUTTON_IDLE);
}

void CharacterValues::CheckForBounceSliderMilk() {
    CowController* cow = CowOf(main);
    if (cow == nullptr) return;
    if (IsSleeping || cow->IsStartMilking) {
        PlayButtonAttention(Get(cow->animatorMilkSlider), S::SLIDER_MILK_IDLE);
    } else if (CowMilkPercent >= MAX_PERCENT) {
        PlayButtonAttention(Get(cow->animatorMilkSlider), S::SLIDER_MILK_LEFT_RIGHT);
    }
    // Below full a wiggling slider keeps wiggling: only sleep or milking calms it.
}

void CharacterValues::ShowPercentShortAnimations() {
    CowController* cow = CowOf(main);
    if (cow == nullptr) return;
    const std::string_view once = CowController::ANIM_PERCENT_POPUP_ONCE;
    PlayButtonAttention(Get(cow->animatorWaterPercentPopup), once);
    PlayButtonAttention(Get(cow->animatorFoodPercentPopup), once);
    PlayButtonAttention(Get(cow->animatorFunPercentPopup), once);
    // A sleeping cow's sleep pop-up stays shown.
    if (!IsSleeping) PlayButtonAttention(Get(cow->animatorSleepPercentPopup), once);
    PlayButtonAttention(Get(cow->animatorXPPercentPopup), once);
}

// --- CharacterValues: the games button ---

void CharacterValues::StartCheckForBounceGames() {
    if (iCheckForBounceGames.IsRunning()) iCheckForBounceGames.Stop();
    iCheckForBounceGames = StartRoutine(ICheckForBounceGames());
}

Routine CharacterValues::ICheckForBounceGames() {
    const double wait = IndicatorGamesButtonLogic();
    co_await WaitSeconds(wait);
    IndicatorGamesButtonLogic();
}

double CharacterValues::IndicatorGamesButtonLogic() {
    const DateTime now = Now();
    const GamesButtonLook look = LookAtGamesButton(
        SecondsSince(*this, FirstEggDate, now), SecondsSince(*this, LastSavedFarmDate, now), Level);
    if (CowController* cow = CowOf(main)) {
        Animator* games = Get(cow->animatorGames);
        if (look.button == GamesButtonLook::Button::Bounce)
            PlayButtonAttention(games, S::BUTTON_UP_DOWN);
        else if (look.button == GamesButtonLook::Button::Rest)
            PlayButtonAttention(games, S::BUTTON_IDLE);
    }
    return look.waitSeconds;
}

void CharacterValues::CheckForBounceGamesFormEntries(FormComponents& gamesForm) {
    const DateTime now = Now();
    const auto& slots = gamesForm.animatorComponents;
    if (!slots.empty() && CoopEntryBounces(SecondsSince(*this, FirstEggDate, now)))
        PlayButtonAttention(slots[0].Get(), S::BUTTON_UP_DOWN);
    if (slots.size() > 1 && FarmEntryBounces(SecondsSince(*this, LastSavedFarmDate, now), Level))
        PlayButtonAttention(slots[1].Get(), S::BUTTON_UP_DOWN);
}

void CharacterValues::OnFormOpened(GameObject& form) {
    if (FormComponents* games = form.GetComponent<FormComponents>())
        CheckForBounceGamesFormEntries(*games);
}

}  // namespace mb
