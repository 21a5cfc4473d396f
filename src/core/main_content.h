// The pieces of the main scene's content, built in code: the farmyard (yard_content.cpp) and the
// main canvas (canvas_content.cpp). The builders hand back what they made so main_scene.cpp can
// wire it into the managers; the pointers are only used while the scene is being built.
#pragma once

#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/appearance.h"
#include "platform/engine/audio.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/particles.h"

namespace mb {

// --- Palette (soft and bright) ---

namespace palette {
inline constexpr Color SKY = Color::Rgb(140, 208, 245);
inline constexpr Color MEADOW = Color::Rgb(132, 204, 96);
inline constexpr Color MEADOW_DARK = Color::Rgb(110, 184, 80);
inline constexpr Color PATH = Color::Rgb(226, 194, 140);
inline constexpr Color WOOD = Color::Rgb(186, 128, 74);
inline constexpr Color WOOD_DARK = Color::Rgb(140, 92, 52);
inline constexpr Color FENCE = Color::Rgb(252, 250, 244);
inline constexpr Color LEAF = Color::Rgb(88, 178, 78);
inline constexpr Color LEAF_LIGHT = Color::Rgb(128, 200, 92);
inline constexpr Color COW_WHITE = Color::Rgb(250, 250, 246);
inline constexpr Color COW_PATCH = Color::Rgb(52, 48, 56);
inline constexpr Color COW_PINK = Color::Rgb(250, 170, 180);
inline constexpr Color HORN = Color::Rgb(246, 232, 196);
inline constexpr Color HOOF = Color::Rgb(90, 70, 60);
inline constexpr Color HOUSE_WALL = Color::Rgb(236, 96, 80);
inline constexpr Color ROOF = Color::Rgb(250, 244, 232);
inline constexpr Color WINDMILL = Color::Rgb(246, 236, 214);
inline constexpr Color SAIL = Color::Rgb(255, 255, 255);
inline constexpr Color HAY = Color::Rgb(246, 204, 92);
inline constexpr Color WATER = Color::Rgb(96, 186, 244);
inline constexpr Color CLOUD = Color::Rgb(255, 255, 255);
inline constexpr Color HILL = Color::Rgb(120, 196, 100);
inline constexpr Color HILL_FAR = Color::Rgb(156, 214, 128);
inline constexpr Color SHIRT = Color::Rgb(90, 150, 230);
inline constexpr Color OVERALLS = Color::Rgb(70, 110, 170);
inline constexpr Color SKIN = Color::Rgb(250, 206, 170);
inline constexpr Color STRAW_HAT = Color::Rgb(240, 206, 110);

inline constexpr Color PANEL = Color::Rgb(255, 255, 255, 240);
inline constexpr Color INK = Color::Rgb(62, 52, 70);
inline constexpr Color SOFT_INK = Color::Rgb(140, 136, 150);
inline constexpr Color TRACK = Color::Rgb(226, 232, 238);
inline constexpr Color NEED_WATER = Color::Rgb(70, 170, 245);
inline constexpr Color NEED_FOOD = Color::Rgb(255, 166, 60);
inline constexpr Color NEED_FUN = Color::Rgb(255, 96, 130);
inline constexpr Color NEED_SLEEP = Color::Rgb(146, 120, 240);
inline constexpr Color MILK = Color::Rgb(120, 200, 240);
inline constexpr Color GREEN_BUTTON = Color::Rgb(96, 192, 92);
inline constexpr Color PURPLE_BUTTON = Color::Rgb(150, 116, 246);
inline constexpr Color ORANGE_BUTTON = Color::Rgb(255, 156, 60);
inline constexpr Color CIRCLE_GRAY = Color::Rgb(222, 226, 232);
inline constexpr Color CIRCLE_RED = Color::Rgb(240, 84, 84);
inline constexpr Color XP_FILL = Color::Rgb(195, 227, 44);
}  // namespace palette

// --- What the builders made ---

struct NeedParts {
    Button* button = nullptr;
    Animator* animator = nullptr;       // "Btn_Idle" / "Btn_Up_Down" / "Click"
    Text* percentText = nullptr;        // "{0}%"
    Image* fill = nullptr;              // radial fill, percent / 100
    Image* background = nullptr;        // the circle behind the fill (grey or red)
    Animator* popupAnimator = nullptr;  // the small percent pop-up over the button
};

struct MainCanvasParts {
    GameObject* canvas = nullptr;
    std::vector<Button*> buttons;  // every button on the canvas, to bind to the dispatcher

    NeedParts water, food, fun, sleep;
    Animator* animatorShop = nullptr;
    Animator* animatorGames = nullptr;
    Animator* animatorMilkSlider = nullptr;
    Animator* animatorXPPercentPopup = nullptr;

    Text* textCoins = nullptr;
    Text* textLevel = nullptr;
    Text* textXP = nullptr;
    Image* imageLevelXP = nullptr;
    Text* textCowMilkPercent = nullptr;
    Slider* sliderCowMilk = nullptr;
    InputField* cowName = nullptr;
    Text* cowNameText = nullptr;

    GameObject* hintPanel = nullptr;
    Image* hintIcon = nullptr;
    Text* hintText = nullptr;
    Animator* hintAnimator = nullptr;

    RectTransform* forms = nullptr;
};

struct YardParts {
    GameObject* camera = nullptr;
    GameObject* cow = nullptr;
    MeshRenderer* cowBody = nullptr;  // its colour is the skin
    Animator* animatorCow = nullptr;
    Animator* animatorUncle = nullptr;
    Animator* animatorChest = nullptr;
    MeshRenderer* chestContent = nullptr;  // water or food in the trough
    GameObject* housePlace = nullptr;
    GameObject* windmillPlace = nullptr;
    ParticleSystem* particlesLeafs = nullptr;
    ParticleSystem* particlesRainbowLights = nullptr;
};

YardParts BuildYard(Scene& scene);
MainCanvasParts BuildMainCanvas(Scene& scene);

// The canvas buttons' state machine: "Btn_Idle" (default, at rest), "Btn_Up_Down" (a looping
// bounce that asks for attention) and "Click" (a short press that returns to "Btn_Idle").
std::shared_ptr<const AnimatorController> ButtonController();

// The percent labels' pop-ups: "Popup_Rest" (default), "Popup_Once" (pops and settles back),
// "Popup_In" (pops and holds in "Popup_Idle") and "Popup_Out" (back to rest).
std::shared_ptr<const AnimatorController> PercentPopupController();

}  // namespace mb
