// Names of the walk scene: its buttons, the cow's tag, the animation states its pieces share and
// the objects tests and scripts reach by name.
#pragma once

#include <string_view>

namespace mb {

// Holds names as one shared spelling: the scene builder creates objects and templates under these
// constants, and the button table and pickups compare against the same ones. The deleted
// constructor keeps anyone from making an instance.
struct MainPrefsPlay {
    MainPrefsPlay() = delete;

    static constexpr std::string_view SCENE_PLAY = "Play";
    static constexpr std::string_view SCENE_MAIN = "Main";

    // The button names double as dispatch keys. ButtonTable lists the same constants that the
    // forms and the playing screen give their button objects, so a button named by any other
    // string would find no handler there.
    static constexpr std::string_view BUTTON_X = "Button_X";
    static constexpr std::string_view BUTTON_GAME_PAUSE = "Button_Pause";
    static constexpr std::string_view BUTTON_GAME_RESUME = "Button_Resume";
    static constexpr std::string_view BUTTON_GAME_OVER_OK = "Button_Game_Over_OK";
    static constexpr std::string_view BUTTON_GO_HOME = "Button_Go_Home";
    static constexpr std::string_view BUTTON_GAME_SHARE = "Button_Share";
    // BuildCow sets this tag and SpinningPickup::OnTriggerEnter tests for it; if the two differed,
    // coins and stars would ignore the cow.
    static constexpr std::string_view TAG_PLAYER = "Player";
    static constexpr std::string_view ANIMATION_STATE_HIT = "Hit";
    static constexpr std::string_view PATTERN_PLUS_SCORE = "+{0}";

    static constexpr std::string_view PREF_PLAY_HIGH_SCORE = "Pref_Play_High_Score";
    // The coin-share page on the social network's mobile share page; the value is appended.
    static constexpr std::string_view SHARE_LINK =
        "https://m.facebook.com/sharer.php?u=https://meadowby.example/cow/"
        "fb_share_android_coins.php?val=";
    // Joined straight onto SHARE_LINK as decimal text, so the address ends in "val=50"; the link
    // must therefore keep its open "val=" at the end.
    static constexpr int SHARE_VALUE = 50;

    // Objects of the scene.
    static constexpr std::string_view ROOT = "Class_Object_Play";
    static constexpr std::string_view CANVAS = "Canvas_Play";
    static constexpr std::string_view FORMS_AREA = "Forms_Play";
    static constexpr std::string_view LOADING = "Loading";
    static constexpr std::string_view MAIN_CAMERA = "Main_Camera";
    static constexpr std::string_view COW = "Cow_Play";
    static constexpr std::string_view COINS = "Coins";
    static constexpr std::string_view STARS = "Stars";
    static constexpr std::string_view CHICKENS = "Chickens";
    static constexpr std::string_view PIGS = "Pigs";
    static constexpr std::string_view HORSE = "Horse";
    // The steering points are children of the cow, so they travel with it.
    static constexpr std::string_view STEER_UP = "Steer_Up";
    static constexpr std::string_view STEER_LEFT = "Steer_Left";
    static constexpr std::string_view STEER_RIGHT = "Steer_Right";
    static constexpr std::string_view TEXT_COINS = "Text_Coins";
    static constexpr std::string_view TEXT_STARS = "Text_Stars";
    static constexpr std::string_view TEXT_SCORE = "Text_Score";
    static constexpr std::string_view BACKGROUND = "Background";
    static constexpr std::string_view FLOATING_SCORES = "Floating_Scores";

    // Form templates.
    static constexpr std::string_view TEMPLATE_FORM_PAUSE = "Form_Pause";
    // Each template name must be registered with the engine under exactly this string, because the
    // managers are handed the string and not the builder function.
    static constexpr std::string_view TEMPLATE_FORM_GAME_OVER = "Form_Game_Over";
    static constexpr std::string_view TEMPLATE_FLOATING_SCORE = "Floating_Score";
    static constexpr std::string_view TEMPLATE_LEAVES = "Particles_Leaves_Play";
    static constexpr std::string_view TEMPLATE_RAINBOW = "Particles_Rainbow_Play";
};

}  // namespace mb
