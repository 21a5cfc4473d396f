// The player's display choices, set in the About form: the text size (100, 125 or 150 %) and
// reduce motion. They live in the settings store under keys of ours and are handed to the engine,
// which scales every canvas text and tones motion down; neither touches a rule of the game.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"

namespace mb {

struct DisplayChoices {
    DisplayChoices() = delete;

    static constexpr std::string_view PREF_TEXT_SIZE = "Pref_Text_Size";          // percent
    static constexpr std::string_view PREF_REDUCE_MOTION = "Pref_Reduce_Motion";  // stored bool
    static constexpr std::array<int, 3> TEXT_SIZES{100, 125, 150};

    static constexpr std::string_view BUTTON_TEXT_SIZE = "Button_Text_Size";
    static constexpr std::string_view BUTTON_REDUCE_MOTION = "Button_Reduce_Motion";

    // The stored text size; anything not offered reads as 100.
    static int TextSize(Engine& engine);
    static bool ReduceMotion(Engine& engine);
    // Hands the stored choices to the engine (every main scene start and every change).
    static void Apply(Engine& engine);
    // The next size in the list, round to the first; stored and applied at once.
    static void NextTextSize(Engine& engine);
    static void ToggleReduceMotion(Engine& engine);

    static std::string TextSizeLabel(int percent);  // "Text size 125%"
    static std::string ReduceMotionLabel(bool on);  // "Reduce motion: On"
};

}  // namespace mb
