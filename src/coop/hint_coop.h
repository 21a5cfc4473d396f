// The coop's hint: the shared hint mechanism with the coop's own texts and its egg icon.
#pragma once

#include <string>
#include <string_view>

#include "ui/hint.h"

namespace mb {

class HintCoop : public Hint {
  public:
    static constexpr std::string_view HINT_TEXT_NOT_ENOUGH_COINS =
        "Sorry, you don't have enough coins.";
    static constexpr std::string_view HINT_TEXT_LEVEL_REQUIRED =
        "You must be level {0} to buy the chicken.";
    static constexpr std::string_view HINT_TEXT_YOU_DONT_HAVE_EGGS = "You don't have any eggs yet.";

    std::string iconEgg = "egg";
};

}  // namespace mb
