// The farm's hint: the main scene's hint panel and motion with the farm's icons and texts.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "farm/main_prefs_farm.h"
#include "ui/hint.h"

namespace mb {

class HintFarm : public Hint {
  public:
    static constexpr std::string_view HINT_TEXT_NOT_ENOUGH_COINS =
        "Sorry, you don't have enough coins.";
    static constexpr std::string_view HINT_TEXT_MAX_WATER = "You have as much water as possible.";
    static constexpr std::string_view HINT_TEXT_DONT_HAVE_WATER =
        "Please take water out of the well.";
    static constexpr std::string_view HINT_PLANT_LEVEL_REQUIERD =
        "Level {0} is required to buy this vegetable.";
    static constexpr std::array<std::string_view, MainPrefsFarm::PLANTS_COUNT> HINT_EMPTY_STOCK{
        "There is NO onions to sell.",    "There is NO potatoes to sell.",
        "There is NO carrots to sell.",   "There is NO cabbages to sell.",
        "There is NO cucumbers to sell.", "There is NO tomatoes to sell.",
        "There is NO pumpkins to sell."};

    // Sprite names of the vegetables' icons, in Plants order.
    std::array<std::string, MainPrefsFarm::PLANTS_COUNT> iconPlants{
        "onion", "potato", "carrot", "cabbage", "cucumber", "tomato", "pumpkin"};
};

}  // namespace mb
