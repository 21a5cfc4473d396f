// Templates of the walk scene's pause and game-over forms.
#pragma once

#include <string_view>

#include "platform/engine/engine.h"

namespace mb {

struct WalkFormTexts {
    WalkFormTexts() = delete;
    // What the pause form shows before the controller fills in the coins.
    static constexpr std::string_view PAUSE_COINS = "+ 0";
    static constexpr std::string_view PAUSE_NOTE = "Going home keeps what you have collected.";
};

void RegisterWalkForms(Engine& engine);

}  // namespace mb
