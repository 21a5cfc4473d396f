// The yard chicken as scene content: its line in front of the cow with an end collider at each
// side, the low-poly chicken with its peck, walk and flap states, and its shadow.
#pragma once

#include <string_view>

#include "platform/engine/engine.h"

namespace mb {

class TouchChicken;

struct ChickenNames {
    ChickenNames() = delete;
    static constexpr std::string_view CONTAINER = "Yard_Chicken";  // the chicken and its shadow
    static constexpr std::string_view CHICKEN = "Chicken";
    static constexpr std::string_view SHADOW = "Chicken_Shadow";
    // The wings flap while this is set: the chicken is held or falling.
    static constexpr std::string_view FLYING = "Flying";
    static constexpr std::string_view FLAP = "Flap";
    static constexpr std::string_view WINGS_FOLDED = "Wings_Folded";
};

struct ChickenParts {
    GameObject* container = nullptr;  // what the cow shows and hides
    TouchChicken* touchChicken = nullptr;
};

ChickenParts BuildYardChicken(Scene& scene);

}  // namespace mb
