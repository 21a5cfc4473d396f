/*
 * Keeps two display choices in the preferences store and copies them into the engine's display
 * settings. The readers turn any stored number into a usable value, and the changers write the
 * store before calling Apply, which reads it back through those same readers.
 */
#include "ui/display_choices.h"

#include <algorithm>

#include "platform/engine/display_settings.h"
#include "platform/store/prefs.h"

namespace mb {

int DisplayChoices::TextSize(Engine& engine) {
    const int stored = engine.Module<Prefs>().GetInt(PREF_TEXT_SIZE, TEXT_SIZES[0]);
    return std::find(TEXT_SIZES.begin(), TEXT_SIZES.end(), stored) != TEXT_SIZES.end()
               ? stored
               : TEXT_SIZES[0];
}

bool DisplayChoices::ReduceMotion(Engine& engine) {
    // Only a stored 1 means on; a stored 2 reads as off, and the next toggle writes 1.
    return engine.Module<Prefs>().GetInt(PREF_REDUCE_MOTION, 0) == 1;
}

void DisplayChoices::Apply(Engine& engine) {
    DisplaySettings& settings = engine.Module<DisplaySettings>();
    settings.textScale = static_cast<float>(TextSize(engine)) / 100.0f;
    settings.reduceMotion = ReduceMotion(engine);
}

void DisplayChoices::NextTextSize(Engine& engine) {
    // TextSize returns only listed sizes, so the search succeeds and at + 1 is valid. 150 wraps to
    // 100; an unlisted 130 counts as 100 and moves to 125.
    const auto at = std::find(TEXT_SIZES.begin(), TEXT_SIZES.end(), TextSize(engine));
    const auto next = at + 1 == TEXT_SIZES.end() ? TEXT_SIZES.begin() : at + 1;
    engine.Module<Prefs>().SetInt(PREF_TEXT_SIZE, *next);
    Apply(engine);
}

void DisplayChoices::ToggleReduceMotion(Engine& engine) {
    engine.Module<Prefs>().SetInt(PREF_REDUCE_MOTION, ReduceMotion(engine) ? 0 : 1);
    Apply(engine);
}

std::string DisplayChoices::TextSizeLabel(int percent) {
    return "Text size " + std::to_string(percent) + "%";  // no space: the sign never wraps alone
}

std::string DisplayChoices::ReduceMotionLabel(bool on) {
    return on ? "Reduce motion: On" : "Reduce motion: Off";
}

}  // namespace mb
