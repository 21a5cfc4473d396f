// Names the main scene shares with every other scene: the keys of the pet record in the settings
// store (with the defaults a missing key reads as), the well-known object names and a few numbers
// that several subsystems agree on. Constants that only one class uses live in that class.
#pragma once

#include <string_view>

namespace mb {

struct MainPrefs {
    MainPrefs() = delete;

    // --- Stored date: local time of the last main save, one int per part ---
    static constexpr std::string_view PREF_TIME_SEC = "Time_Parse_Sec";
    static constexpr std::string_view PREF_TIME_MIN = "Time_Parse_Min";
    static constexpr std::string_view PREF_TIME_HOUR = "Time_Parse_Hour";
    static constexpr std::string_view PREF_DATE_DAY = "Time_Parse_Day";
    static constexpr std::string_view PREF_DATE_MONTH = "Time_Parse_Month";
    static constexpr std::string_view PREF_DATE_YEAR = "Time_Parse_Year";

    // --- Needs ---
    static constexpr std::string_view PREF_WATER_PERCENT = "Pref_Water_Percent";
    static constexpr std::string_view PREF_FOOD_PERCENT = "Pref_Food_Percent";
    static constexpr std::string_view PREF_FUN_PERCENT = "Pref_Fun_Percent";
    static constexpr std::string_view PREF_SLEEP_PERCENT = "Pref_Sleep_Percent";
    static constexpr std::string_view PREF_IS_SLEEPING = "Pref_Is_Sleeping";
    static constexpr int DEFAULT_WATER_PERCENT = 0;
    static constexpr int DEFAULT_FOOD_PERCENT = 0;
    static constexpr int DEFAULT_FUN_PERCENT = 0;
    static constexpr int DEFAULT_SLEEP_PERCENT = 20;

    // --- The cow and the player ---
    static constexpr std::string_view PREF_COW_NAME = "Pref_Cow_Name";
    static constexpr std::string_view DEFAULT_COW_NAME = "Bramblee";
    static constexpr std::string_view PREF_LEVEL = "CowLevel";
    static constexpr int DEFAULT_LEVEL_VALUE = 1;
    static constexpr std::string_view PREF_XP = "LevelXP";
    static constexpr int DEFAULT_XP_VALUE = 1;
    static constexpr std::string_view PREF_COINS = "Coins";
    static constexpr int DEFAULT_COINS_VALUE = 90;

    // --- Stock ---
    static constexpr std::string_view PREF_WATER_COUNT = "Pref_Water_Count";
    static constexpr int DEFAULT_WATER_VALUE = 1;
    static constexpr std::string_view PREF_FOOD_COUNT = "Pref_Food_Count";
    static constexpr int DEFAULT_FOOD_VALUE = 1;
    static constexpr std::string_view PREF_MILK_BUCKET_COUNT = "Pref_Milk_Bucket_Count";
    static constexpr int DEFAULT_MILK_BUCKET_VALUE = 0;
    static constexpr std::string_view PREF_COW_MILK_VALUE = "MilkProgressBar";
    static constexpr int DEFAULT_COW_MILK_VALUE = 0;

    // --- Owned things (stored booleans: 1 true, anything else false) ---
    static constexpr std::string_view PREF_COW_SKIN = "CowSkin";
    static constexpr int DEFAULT_COW_SKIN = 0;
    // "haveSkin" + (skin index + 1) in decimal; skin 1, the default one, is owned from the start.
    static constexpr std::string_view PREF_PREFIX_HAVE_SKIN = "haveSkin";
    static constexpr std::string_view PREF_CHICKEN = "haveChicken";
    static constexpr std::string_view PREF_PIGS = "havePigs";
    static constexpr std::string_view PREF_HORSE = "haveHorses";
    static constexpr std::string_view PREF_MAIN_HOUSE = "Pref_Main_House";
    static constexpr std::string_view PREF_MAIN_WINDMILL = "Pref_Main_Windmill";
    static constexpr std::string_view DEFAULT_HOUSE = "SI_House_0";
    static constexpr std::string_view DEFAULT_WINDMILL = "SI_Windmill_0";
    // + n in decimal: house or windmill n bought; n = 0 is owned from the start.
    static constexpr std::string_view PREF_PREFIX_HOUSE_ = "SI_House_";
    static constexpr std::string_view PREF_PREFIX_WINDMILL_ = "SI_Windmill_";

    // --- Settings and one-time flags ---
    static constexpr std::string_view PREF_AUDIO_APP_STATE = "Pref_Audio_App";  // 1 = sound off
    static constexpr std::string_view PREF_HINT_MILKING = "Pref_Hint_Milking";
    static constexpr std::string_view PREF_RATE = "Pref_Rating";

    // --- Dates other scenes write and the main scene only reads (date texts) ---
    // The coop's "Pref_Last_Taken_Egg_" + "1": eggs last taken from its chicken 1.
    static constexpr std::string_view PREF_FIRST_EGG_DATE = "Pref_Last_Taken_Egg_1";
    static constexpr std::string_view PREF_LAST_SAVED_FARM_DATE = "Pref_Last_Saved_Farm_Date";

    // --- Object names ---
    static constexpr std::string_view CLASS_OBJECT = "Class_Object";
    static constexpr std::string_view GAME_SWITCHER = "Game_Switcher";
    // The tic-tac-toe panel's template: the switcher opens it, the panel game registers it.
    static constexpr std::string_view TEMPLATE_XO_GAME = "Game_XO";
    static constexpr std::string_view ADS = "Ads";
    static constexpr std::string_view APP_STORE = "App_Store";
    static constexpr std::string_view PREFIX_BUTTON_COW_SKIN = "R_Cow_";
    static constexpr std::string_view COLLIDER_WINDMILL = "Collider_Windmill";
    static constexpr std::string_view TOUCH_CHICKEN = "Touch_Chicken";
    static constexpr std::string_view TERRAIN = "Terrain";
    static constexpr std::string_view COLLIDER_CHICKEN_LEFT = "Collider_Chicken_Left";
    static constexpr std::string_view COLLIDER_CHICKEN_RIGHT = "Collider_Chicken_Right";

    // --- Animation: the states every scene's buttons and forms share ---
    static constexpr std::string_view ANIMATION_OPEN = "Open";
    static constexpr std::string_view ANIMATION_CLOSE = "Close";
    static constexpr std::string_view ANIMATION_DESTROY = "Destroy";
    static constexpr std::string_view ANIMATION_BTN_IDLE = "Btn_Idle";        // a calm button
    static constexpr std::string_view ANIMATION_BTN_UP_DOWN = "Btn_Up_Down";  // a bouncing one
    static constexpr std::string_view ANIMATION_CLICK = "Click";              // a press
    static constexpr std::string_view ANIMATION_ALPHA = "Alpha";              // a shop item's press
    // Attention cross-fades take this fraction of the target state's length.
    static constexpr float CROSS_FADE_DEF_TIME = 0.1f;

    // --- Shop level requirements ---
    static constexpr int LEVEL_REQUIRED_FOR_CHICKENS = 2;
    static constexpr int LEVEL_REQUIRED_FOR_PIGS = 5;
    static constexpr int LEVEL_REQUIRED_FOR_HORSE = 11;
};

}  // namespace mb
