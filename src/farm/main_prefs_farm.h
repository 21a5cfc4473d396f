// The farm's constants: the vegetables with their growth times and harvests, the plots' store
// keys and object-name prefixes, the balloon texts and the levels each plot needs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mb {

// The numeric values are stored per plot and index the per-vegetable tables. Reordering them would
// turn saved plants into other vegetables, so a new one belongs at the end, with PLANTS_COUNT and
// each table extended to match.
enum class Plants : int32_t { Onions, Potatoes, Carrots, Cabbages, Cucumbers, Tomatoes, Pumpkins };

class MainPrefsFarm {
  public:
    // Must equal the number of enumerators in Plants, because IsPlant uses it as the upper bound
    // for table lookups.
    static constexpr int PLANTS_COUNT = 7;
    static constexpr int PLOTS_COUNT = 18;

    // Both limits are seconds since watering, not since buying. An onion shows stage 0 up to
    // second 9, stage 1 from 10 to 19, and is ripe from 20.
    static constexpr int MAX_ONION_S1 = 10, MAX_ONION_S2 = 20;
    static constexpr int MAX_POTATO_S1 = 30, MAX_POTATO_S2 = 60;
    static constexpr int MAX_CARROT_S1 = 120, MAX_CARROT_S2 = 240;
    static constexpr int MAX_CABBAGE_S1 = 300, MAX_CABBAGE_S2 = 600;
    static constexpr int MAX_CUCUMBER_S1 = 450, MAX_CUCUMBER_S2 = 900;
    static constexpr int MAX_TOMATO_S1 = 600, MAX_TOMATO_S2 = 1200;
    static constexpr int MAX_PUMKIN_S1 = 1500, MAX_PUMKIN_S2 = 3000;
    // Vegetables added to the stock by one harvest of one plot.
    static constexpr int PICK_ONIONS_COUNT = 4, PICK_POTATOES_COUNT = 4, PICK_CARROTS_COUNT = 4,
                         PICK_CABBAGES_COUNT = 3, PICK_CUCUMBERS_COUNT = 3, PICK_TOMATOES_COUNT = 3,
                         PICK_PUMPKINS_COUNT = 2;

    // The two time limits and the harvest size that PlantPlace::SetupPlantSpeed copies into a
    // plot.
    struct Growth {
        int s1, s2, count;
    };
    // Rows must stay in Plants order, because a plot's stored type number is used as the row
    // index.
    static constexpr std::array<Growth, PLANTS_COUNT> GROWTH{{
        {MAX_ONION_S1, MAX_ONION_S2, PICK_ONIONS_COUNT},
        {MAX_POTATO_S1, MAX_POTATO_S2, PICK_POTATOES_COUNT},
        {MAX_CARROT_S1, MAX_CARROT_S2, PICK_CARROTS_COUNT},
        {MAX_CABBAGE_S1, MAX_CABBAGE_S2, PICK_CABBAGES_COUNT},
        {MAX_CUCUMBER_S1, MAX_CUCUMBER_S2, PICK_CUCUMBERS_COUNT},
        {MAX_TOMATO_S1, MAX_TOMATO_S2, PICK_TOMATOES_COUNT},
        {MAX_PUMKIN_S1, MAX_PUMKIN_S2, PICK_PUMPKINS_COUNT},
    }};
    // Rejects -1, which PlantPlace::LoadPrefs uses when no type is stored, and any number outside
    // the tables.
    static constexpr bool IsPlant(int value) { return value >= 0 && value < PLANTS_COUNT; }

    // Level needed to buy a vegetable for plot n.
    static constexpr std::array<int, PLOTS_COUNT> ADD_PLANT_LEVEL_REQUIRED{
        1, 1, 2, 5, 11, 23, 32, 41, 62, 77, 83, 99, 112, 131, 146, 166, 172, 188};

    // PlantPlace::Processing counts one second of growth once its timer exceeds this.
    static constexpr float ONE_SEC_PASSED = 1.0f;
    static constexpr float TIME_BALLOON_POPUP_IDLE_WAIT = 3.0f;
    static constexpr float TIME_BALLOON_POPUP_DESTROY = 0.6f;
    static constexpr float MIN_ANIM_PLANT_SPEED = 1.35f, MAX_ANIM_PLANT_SPEED = 2.24f;
    static constexpr float TIME_PARTICLES_WIND_STOP = 0.9f, TIME_PARTICLES_WIND_DESTROY = 1.5f;

    static constexpr std::string_view PATTERN_TEXT_BALOON_CLOCK_MIN =
        "<size=1.3>Ready in\n</size><color=#548a00>{0}m {1}s</color> ";
    static constexpr std::string_view PATTERN_TEXT_BALOON_CLOCK_SEC =
        "<size=1.3>Ready in\n</size><color=#548a00>{0}s</color> ";
    static constexpr std::string_view PATTERN_TEXT_ADD_PLANT_LEVEL_REQUIRED =
        "\u0422o add vegetables to this soil you must have reached <color=\"#B8E001\">level "
        "{0}</color>.\nYour current level is <color=\"#FFAAAA\">level {1}</color>.";

    // Tap colliders of a plot: prefix + plot number.
    static constexpr std::string_view BUTTON_BUY_PLANT = "Button_Buy_Plant_";
    static constexpr std::string_view BUTTON_RAIN_PIN_ = "Button_Rain_";
    static constexpr std::string_view BUTTON_PLANT_CLICK_ = "Button_Plant_Click_";

    // Store keys of a plot: "{0}" is its number.
    static constexpr std::string_view PREF_PREFIX_PLANT_PLACE_ = "Pref_Plant_Place_";
    static constexpr std::string_view PREF_PREFIX_RAIN_PIN_ = "Pref_Rain_Pin_";
    // Plot 4 is stored under "Pref_Plant_Place_4". The bare key holds the bought flag, and the
    // type and date keys extend it.
    static std::string PlantPlaceKey(int id) {
        return std::string(PREF_PREFIX_PLANT_PLACE_) + std::to_string(id);
    }
    static std::string RainPinKey(int id) {
        return std::string(PREF_PREFIX_RAIN_PIN_) + std::to_string(id);
    }
    static std::string PlantTypeKey(int id) { return PlantPlaceKey(id) + "_Type"; }
    // Holds the time of watering as text, from which the plant's age is worked out on loading.
    static std::string PlantDateKey(int id) { return PlantPlaceKey(id) + "_Date"; }

    // The "{0}" and "{1}" of a pattern replaced by the two values.
    static std::string Fill(std::string_view pattern, int a, int b = 0);
};

}  // namespace mb
