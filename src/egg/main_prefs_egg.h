// The egg scene's names: its stored level, its buttons and the objects tests and scripts reach.
#pragma once

#include <string_view>

namespace mb {

// Keeps the scene's strings in one place as compile-time constants, so that a name is spelled the
// same wherever it is used. The deleted constructor means the struct serves only as a namespace
// for them. Each view points at a string literal, which lives as long as the program, so a view
// can be kept without copying. PlayerEgg, for one, compares TAG_PLATFORM with the tag of what it
// touches.
struct MainPrefsEgg {
    MainPrefsEgg() = delete;
    // Text of the stored level: with another text, a level stored under this one would not be
    // found.
    static constexpr std::string_view PREF_EGG_LEVEL = "Egg_Game_Level";
    static constexpr std::string_view BUTTON_BACK = "Button_Back";
    static constexpr std::string_view BUTTON_GO_HOME = "Button_Go_Home";
    static constexpr std::string_view BUTTON_X = "Button_X";
    // The value does not follow the constant's name, so a search for the text must use
    // Class_Object_Coop.
    static constexpr std::string_view CLASS_OBJECT_EGG = "Class_Object_Coop";

    // Objects of the scene.
    static constexpr std::string_view ROOT = "Egg_Root";
    static constexpr std::string_view CANVAS = "Canvas_Egg";
    static constexpr std::string_view STACK = "Platform_Stack";
    static constexpr std::string_view POLE = "Pole";
    static constexpr std::string_view FINISH_LINE = "Finish_Line";
    static constexpr std::string_view PLAYER = "Egg";
    static constexpr std::string_view CAMERA_RIG = "Camera_Rig";
    static constexpr std::string_view LOADING = "Loading_Egg";
    static constexpr std::string_view TEXT_LEFT = "Text_Level_Left";
    static constexpr std::string_view TEXT_RIGHT = "Text_Level_Right";
    static constexpr std::string_view TEXT_COINS = "Text_Egg_Coins";
    static constexpr std::string_view TEXT_SCORE = "Text_Egg_Score";
    static constexpr std::string_view TAP_TO_RESTART = "Tap_To_Restart";
    static constexpr std::string_view TAP_TO_CONTINUE = "Tap_To_Continue";
    static constexpr std::string_view FORM_GO_HOME = "Form_Egg_Go_Home";

    // Templates.
    static constexpr std::string_view TEMPLATE_PLATFORM = "Platform_Egg";
    static constexpr std::string_view TEMPLATE_PLUS = "Plus_Text_Egg";

    // The tag the egg bounces on.
    static constexpr std::string_view TAG_PLATFORM = "Platform";
};

}  // namespace mb
