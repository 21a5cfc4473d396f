// The coop as content: the room with its nine nests on three shelves, the chickens, the buy
// markers, the eggs' templates and the egg target (coop_world.cpp); the canvas with the counters,
// the way back, the hint and the four forms (coop_canvas.cpp).
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"

namespace mb {

class ChickenInNestAnimations;

struct CoopWorldParts {
    GameObject* chickensInNest = nullptr;
    GameObject* chickensInCoop = nullptr;
    GameObject* buyPlaces = nullptr;
    GameObject* eggTarget = nullptr;
    std::vector<ChickenInNestAnimations*> chickens;  // nest 1 first
};

struct CoopCanvasParts {
    GameObject* canvas = nullptr;
    Text* textCoins = nullptr;
    Text* textEggs = nullptr;
    Animator* animatorEggs = nullptr;
    RectTransform* forms = nullptr;
    RectTransform* header = nullptr;  // the counters along the top
    GameObject* loading = nullptr;
    GameObject* hintHolder = nullptr;
    GameObject* hintPanel = nullptr;
    Image* hintIcon = nullptr;
    Text* hintText = nullptr;
    Animator* hintAnimator = nullptr;
};

// The chicken's rise ("Down" at rest, "Up" lifted off its nest) and its body's laying loop.
std::shared_ptr<const AnimatorController> ChickenUpDownStates();
std::shared_ptr<const AnimatorController> ChickenLaysStates();
// Builds a nesting chicken's body under `parent` (a sitting hen, head, comb, tail and wings).
void BuildSittingChicken(GameObject& parent);

CoopWorldParts BuildCoopWorld(Scene& scene);
CoopCanvasParts BuildCoopCanvas(Scene& scene);
void RegisterCoopEggTemplates(Engine& engine);
void RegisterCoopFormTemplates(Engine& engine);

struct CoopForms {
    CoopForms() = delete;
    static constexpr std::string_view TEMPLATE_GO_HOME = "Form_Coop_Go_Home";
    static constexpr std::string_view TEMPLATE_BUY_CHICKEN = "Form_Coop_Buy_Chicken";
    static constexpr std::string_view TEMPLATE_SELL_EGGS = "Form_Coop_Sell_Eggs";
    static constexpr std::string_view TEMPLATE_HINT_COOP_PLAY = "Form_Coop_How_To_Play";
    static constexpr std::string_view TEXT_BUY_TITLE = "Text_Buy_Title";
    static constexpr std::string_view TEXT_REQUIRED_LEVEL = "Text_Required_Level";
    static constexpr std::string_view TEXT_PRICE = "Text_Price";
    static constexpr std::string_view TEXT_PLAYER_LEVEL = "Text_Player_Level";
    static constexpr std::string_view TEXT_SELL_TITLE = "Text_Sell_Title";
    static constexpr std::string_view TEXT_SELL_COINS = "Text_Sell_Coins";
};

}  // namespace mb
