// Attention cues of the main scene: the named states the need, shop and games buttons, the milk
// slider and the percent pop-ups are sent to. The rules themselves are operations of
// CharacterValues (they read the record); here are the state names and the games button's
// timetable, which depends on nothing but the two dates and the level.
#pragma once

#include <string_view>

#include "core/main_prefs.h"

namespace mb {

struct AttentionStates {
    AttentionStates() = delete;

    static constexpr std::string_view BUTTON_IDLE = MainPrefs::ANIMATION_BTN_IDLE;
    static constexpr std::string_view BUTTON_UP_DOWN = MainPrefs::ANIMATION_BTN_UP_DOWN;
    static constexpr std::string_view SLIDER_MILK_IDLE = "Cow_Milk_Idle";
    static constexpr std::string_view SLIDER_MILK_LEFT_RIGHT = "Cow_Milk_Left_Right";
    // Every cue fades over this long on layer 0.
    static constexpr float CROSS_FADE_SECONDS = 0.1f;
};

// One look at the games button. The coop's first chicken lays again an hour after its eggs were
// taken; the farm is worth a visit after a level-dependent number of minutes away.
struct GamesButtonLook {
    enum class Button { Bounce, Rest, Unchanged };
    Button button = Button::Unchanged;
    double waitSeconds = 0;  // until the second look
};

// `eggSeconds`: signed seconds since the first chicken's eggs were taken (negative when that date
// lies ahead); `farmSeconds`: since the farm was last left.
GamesButtonLook LookAtGamesButton(double eggSeconds, double farmSeconds, int level);

// The games form's entries: the coop bounces once its eggs are due (or its date lies ahead), the
// farm after its level's minutes away.
bool CoopEntryBounces(double eggSeconds);
bool FarmEntryBounces(double farmSeconds, int level);

}  // namespace mb
