// The main scene "Main": the farmyard with the cow, the farmer and the trough, the main canvas,
// the scene root that wires the managers, and the two objects that outlive scene loads ("Ads",
// "App_Store"). The names below are what buttons, taps, tests and play scripts address.
#pragma once

#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"

namespace mb {

inline constexpr std::string_view MAIN_SCENE = "Main";
inline constexpr int MAIN_SCENE_BUILD_INDEX = 0;

// Registers "Main" at build index 0 (the scene the game starts in).
void RegisterMainScene(Engine& engine);

// Object names of the main scene that are not already constants of the class that uses them.
struct MainSceneNames {
    MainSceneNames() = delete;

    // Canvas buttons (each reports to the EventsManager by its name).
    static constexpr std::string_view BUTTON_WATER = "Button_Water";
    static constexpr std::string_view BUTTON_FOOD = "Button_Food";
    static constexpr std::string_view BUTTON_FUN = "Button_Fun";
    static constexpr std::string_view BUTTON_SLEEP = "Button_Sleep";
    static constexpr std::string_view BUTTON_MILK_BUCKET = "Button_Milk_Bucket";
    static constexpr std::string_view BUTTON_SHOP = "Button_Shop";
    static constexpr std::string_view BUTTON_GAMES = "Button_Games";
    static constexpr std::string_view BUTTON_ABOUT = "Button_About";
    static constexpr std::string_view BUTTON_LEVEL_CIRCLE = "Button_Level_Circle";
    static constexpr std::string_view BUTTON_COINS_VIDEO_AD = "Button_Coins_Video_Ad";

    // Displays.
    static constexpr std::string_view TEXT_COINS = "Text_Coins";
    static constexpr std::string_view TEXT_LEVEL = "Text_Level";
    static constexpr std::string_view TEXT_XP = "Text_XP";
    static constexpr std::string_view IMAGE_LEVEL_XP = "Image_Level_XP";
    static constexpr std::string_view TEXT_WATER_PERCENT = "Text_Water_Percent";
    static constexpr std::string_view TEXT_FOOD_PERCENT = "Text_Food_Percent";
    static constexpr std::string_view TEXT_FUN_PERCENT = "Text_Fun_Percent";
    static constexpr std::string_view TEXT_SLEEP_PERCENT = "Text_Sleep_Percent";
    static constexpr std::string_view TEXT_COW_MILK_PERCENT = "Text_Cow_Milk_Percent";
    static constexpr std::string_view SLIDER_COW_MILK = "Slider_Cow_Milk";
    // The percent labels' pop-up holders (each carries its pop-up animator).
    static constexpr std::string_view POPUP_WATER_PERCENT = "Popup_Water_Percent";
    static constexpr std::string_view POPUP_FOOD_PERCENT = "Popup_Food_Percent";
    static constexpr std::string_view POPUP_FUN_PERCENT = "Popup_Fun_Percent";
    static constexpr std::string_view POPUP_SLEEP_PERCENT = "Popup_Sleep_Percent";
    static constexpr std::string_view POPUP_XP_PERCENT = "Popup_XP_Percent";
    static constexpr std::string_view INPUT_COW_NAME = "InputField_Cow_Name";
    static constexpr std::string_view HINT = "Hint";  // carries the Hint, stays active
    static constexpr std::string_view HINT_PANEL = "Hint_Panel";
    static constexpr std::string_view HINT_TEXT = "Hint_Text";
    static constexpr std::string_view FORMS = "Forms";
    static constexpr std::string_view HEADER = "Header";
    static constexpr std::string_view HINT_HEADER = "Hint_Header";
    static constexpr std::string_view MAIN_CANVAS = "Canvas_Main";
    // Over everything else on the canvas, shown while a side scene loads.
    static constexpr std::string_view LOADING = "Loading";

    // The yard.
    static constexpr std::string_view MAIN_CAMERA = "Main Camera";
    static constexpr std::string_view COW = "Cow";
    static constexpr std::string_view COW_BODY = "Cow_Body";
    static constexpr std::string_view UNCLE = "Uncle";
    static constexpr std::string_view CHEST = "Chest";
    static constexpr std::string_view HOUSE_PLACE = "House_Place";
    static constexpr std::string_view WINDMILL_PLACE = "Windmill_Place";
    static constexpr std::string_view PARTICLES_LEAVES = "Particles_Leaves";
    static constexpr std::string_view PARTICLES_RAINBOW_LIGHTS = "Particles_Rainbow_Lights";
};

// Keeps the first instance of an object that every main scene brings along: the first one moves
// into the scene that survives loads when the first frame starts, a later copy switches itself off
// at once (so a look-up by name during the same start finds the survivor) and is destroyed at the
// end of the frame. Put it on a root object.
class KeepFirstInstance : public Component {
  public:
    void Awake() override;
    void Start() override;
    // True for the instance that survives (decided in Awake).
    bool IsKept() const { return kept_; }

  private:
    bool kept_ = false;
};

}  // namespace mb
