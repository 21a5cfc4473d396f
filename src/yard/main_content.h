// The pieces of the main scene's content, built in code: the farmyard (yard_content.cpp) and the
// main canvas (canvas_content.cpp). The builders hand back what they made so main_scene.cpp can
// wire it into the managers; the pointers are only used while the scene is being built.
#pragma once

#include "ads/ads.h"

#include <vector>

#include "core/palette.h"
#include "platform/engine/animator.h"
#include "platform/engine/appearance.h"
#include "platform/engine/audio.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/particles.h"

namespace mb {

class CowFace;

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

    // The cross-promotion badge: the button and the picture in it; hidden until a picture comes.
    GameObject* badge = nullptr;
    RawImage* badgePicture = nullptr;

    RectTransform* forms = nullptr;
    // Over the forms: what a finished video pays, until the player takes it.
    RewardPanels rewardPanels;
    // Spacers that make room under a banner: the top bar with the name, and the hint.
    RectTransform* header = nullptr;
    RectTransform* hintHeader = nullptr;
    // The full-screen overlay shown while the scene hands over to a side scene; hidden.
    GameObject* loading = nullptr;
};

struct YardParts {
    GameObject* camera = nullptr;
    GameObject* cow = nullptr;
    MeshRenderer* cowBody = nullptr;  // its colour is the skin
    CowFace* cowFace = nullptr;
    Animator* animatorCow = nullptr;
    Animator* animatorUncle = nullptr;
    Animator* animatorChest = nullptr;
    MeshRenderer* chestContent = nullptr;  // water or food in the trough
    GameObject* housePlace = nullptr;
    GameObject* windmillPlace = nullptr;
    ParticleSystem* particlesLeaves = nullptr;
    ParticleSystem* particlesRainbowLights = nullptr;
};

YardParts BuildYard(Scene& scene);
MainCanvasParts BuildMainCanvas(Scene& scene);

// The percent labels' pop-ups: "Popup_Rest" (default), "Popup_Once" (pops and settles back),
// "Popup_In" (pops and holds in "Popup_Idle") and "Popup_Out" (back to rest).
std::shared_ptr<const AnimatorController> PercentPopupController();

}  // namespace mb
