// The main scene's seasonal decoration as content: the snowfall over the yard, the snow and clock
// buttons with their status dots, and the Christmas clock panel with its rays and its up and down
// buttons. The buttons call the ChristmasManager directly, not through the dispatcher.
#pragma once

#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "ui/seasonal_decoration.h"

namespace mb {

struct SeasonalNames {
    SeasonalNames() = delete;

    static constexpr std::string_view PANEL = "Seasonal_Panel";  // fitted to the safe area
    static constexpr std::string_view PARTICLES_SNOW = "Particles_Snow";
    static constexpr std::string_view BUTTON_SNOW = "Button_Snow";
    static constexpr std::string_view IMAGE_SNOW_STATUS = "Image_Snow_Status";
    static constexpr std::string_view BUTTON_CHRISTMAS_CLOCK = "Button_Christmas_Clock";
    static constexpr std::string_view IMAGE_CLOCK_STATUS = "Image_Clock_Status";
    static constexpr std::string_view CHRISTMAS_CLOCK = "Christmas_Clock";
    static constexpr std::string_view RAYS = "Rays";
    static constexpr std::string_view BUTTON_CLOCK_UP = "Button_Clock_Up";
    static constexpr std::string_view BUTTON_CLOCK_DOWN = "Button_Clock_Down";
    static constexpr std::string_view TEXT_CLOCK = "Merry\nChristmas!";
};

// Builds the snowfall in the scene and the rest on `canvas`, drawn under `formsArea` (a child
// of the canvas) so forms and hints stay on top. Call after the canvas's buttons were bound to
// the dispatcher: these buttons are bound to the manager instead. Snow and clock start off.
ChristmasManager& BuildSeasonalDecoration(Scene& scene, GameObject& canvas, GameObject& formsArea);

}  // namespace mb
