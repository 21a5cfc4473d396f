// The coop's own store keys, object names, animation states and texts.
#pragma once

#include <string_view>

namespace mb {

// Holds constants only; the deleted constructor keeps anyone from making an object of it.
struct MainPrefsCoop {
    MainPrefsCoop() = delete;

    // --- Store keys; place and chicken numbers are appended in decimal ---
    static constexpr std::string_view PREF_CHICKEN_PLACE_ = "Pref_Chicken_Place_";
    static constexpr std::string_view PREF_EGGS = "Pref_Eggs";
    // A stored bool, set once the play hint has had its turn, so later visits skip it.
    static constexpr std::string_view PREF_HINT_COOP_PLAY = "Pref_Hint_Coop_Play";
    static constexpr std::string_view PREF_LAST_TAKEN_EGG_ = "Pref_Last_Taken_Egg_";

    // GetId looks for the last one in an object's name, so a place number must come right after it
    // and end the name.
    static constexpr char SPLIT_SIGN = '_';
    // Where the coop goes home to.
    static constexpr std::string_view SCENE_MAIN = "Main";

    // --- Object names ---
    static constexpr std::string_view ROOT = "Coop_Root";
    static constexpr std::string_view CANVAS = "Canvas_Coop";
    static constexpr std::string_view MAIN_CAMERA = "Main_Camera_Coop";
    static constexpr std::string_view CHICKENS_IN_NEST = "Chickens_In_Nest";
    static constexpr std::string_view CHICKENS_IN_COOP = "Chickens_In_Coop";
    static constexpr std::string_view BUY_CHICKEN_PLACES = "Buy_Chicken_Places";
    static constexpr std::string_view EGG_TARGET = "Egg_Target";
    // A tap on a name with this start opens the buy form, and the number after it is the place:
    // "Buy_Chicken_3" is place 3. "Buy_Chicken_Places" begins the same way, but GetId would give 0
    // for it.
    static constexpr std::string_view PREFIX_BUY_CHICKEN = "Buy_Chicken_";
    // Only the prefix matters to OnTap; the chicken is found through the object's first child.
    static constexpr std::string_view PREFIX_COLLIDER_CHICKEN = "Collider_Chicken_";
    static constexpr std::string_view PREFIX_CHICKEN = "Nest_Chicken_";
    // Names made with PREFIX_CHICKEN also begin with this, so a plain prefix test cannot tell the
    // two apart.
    static constexpr std::string_view PREFIX_NEST = "Nest_";
    static constexpr std::string_view CHICKEN_BODY = "Chicken_Body";
    static constexpr std::string_view TEMPLATE_EGG_1 = "Coop_Egg_1";
    static constexpr std::string_view TEMPLATE_EGG_2 = "Coop_Egg_2";
    static constexpr std::string_view TEXT_COINS = "Text_Coins";
    static constexpr std::string_view TEXT_EGGS = "Text_Eggs";
    static constexpr std::string_view LOADING = "Loading_Coop";
    static constexpr std::string_view SAFE_AREA = "Safe_Area";
    static constexpr std::string_view FORMS_AREA = "Forms";
    static constexpr std::string_view HINT_HOLDER = "Hint_Coop";
    static constexpr std::string_view HINT_PANEL = "Hint_Panel";

    // --- Buttons ---
    static constexpr std::string_view BUTTON_BACK = "Button_Back";
    static constexpr std::string_view BUTTON_GO_HOME = "Button_Go_Home";
    static constexpr std::string_view BUTTON_X = "Button_X";
    // Separate from BUTTON_X because closing the buy form must also fade out the tapped marker.
    static constexpr std::string_view BUTTON_X_BUY_CHICKEN = "Button_X_Buy_Chicken";
    static constexpr std::string_view BUTTON_BUY_CHICKEN = "Button_Buy_Chicken";
    static constexpr std::string_view BUTTON_EGGS = "Button_Eggs";
    static constexpr std::string_view BUTTON_SELL_EGGS = "Button_Sell_Eggs";

    // --- Animation states ---
    static constexpr std::string_view ANIMATION_PLACE_FADE_IN = "Fade_In";
    static constexpr std::string_view ANIMATION_PLACE_FADE_OUT = "Fade_Out";
    static constexpr std::string_view ANIMATION_CHICKEN_UP = "Up";
    static constexpr std::string_view ANIMATION_CHICKEN_DOWN = "Down";
    static constexpr std::string_view ANIMATION_LAYS_0 = "lays_0";
    static constexpr std::string_view ANIMATION_LAYS_1 = "lays_1";
    static constexpr std::string_view ANIMATION_LAYS_2 = "lays_2";
    // Played on the egg counter above two eggs, whatever the name says. It must match a state in
    // that animator, or PlayAnimation does nothing.
    static constexpr std::string_view ANIMATION_EGGS_LEFT_RIGHT = "Cow_Milk_Left_Right";
    static constexpr std::string_view ANIMATION_EGGS_IDLE = "Cow_Milk_Idle";
    static constexpr std::string_view ANIMATION_CHICKEN_WALK = "Walk";

    // --- Form texts ---
    static constexpr std::string_view PATTERN_TITLE = "Buy place {0}";
    // The number replaces {0}: level 5 reads "* Required level 5". The text shows only while the
    // player is below that level.
    static constexpr std::string_view PATTERN_REQUIRED_LEVEL = "* Required level {0}";
    // Ends in a colon because the price stands in a text slot of its own.
    static constexpr std::string_view PATTERN_SELL_EGGS_FOR = "Sell {0} eggs for:";
};

}  // namespace mb
