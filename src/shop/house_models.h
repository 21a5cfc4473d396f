// The eight houses and three windmills of the houses shop, built from primitives. Their colours
// are shared with the shop's pictures of them, so an item looks like what it puts in the yard.
#pragma once

#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace mb {

struct HouseLook {
    std::string_view name;
    Color wall;
    Color roof;
    Color door;
    Color trim;
    bool tall = false;  // two storeys (the picture draws a second row of windows)
};

struct WindmillLook {
    std::string_view name;
    Color tower;
    Color cap;
    Color sail;
    int sails = 4;
};

// n is 0-7 (houses) or 0-2 (windmills); anything else gives the default model's look.
const HouseLook& HouseLookOf(int n);
const WindmillLook& WindmillLookOf(int n);

// Fill a fresh template root with model n. A windmill carries its turning "Rotor" (with the
// Windmill component) and the "Collider_Windmill" touch zone over the sails.
void BuildHouseModel(GameObject& root, int n);
void BuildWindmillModel(GameObject& root, int n);

}  // namespace mb
