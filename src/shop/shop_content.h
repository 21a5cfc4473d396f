// The prices printed on the shop's and the houses shop's tags: our content, one table per form.
// The code reads a price only from the tag; tests read these tables to set up their coins.
#pragma once

#include <array>

#include "shop/shop.h"

namespace mb {

struct ShopFormPrices {
    int chickens;
    int pigs;
    int horse;
    std::array<int, ShopManager::COW_SKIN_COUNT> skins;  // by item number j (skin k = j + 1)
};

struct HousesFormPrices {
    std::array<int, CustomizeMainScene::HOUSE_COUNT> houses;
    std::array<int, CustomizeMainScene::WINDMILL_COUNT> windmills;
};

// Each price rises with the level the item needs; the default skin, house and windmill are free.
inline constexpr ShopFormPrices SHOP_FORM_PRICES = {
    .chickens = 120,
    .pigs = 300,
    .horse = 650,
    .skins = {0, 150, 250, 350, 450, 550, 650, 750, 850, 950, 1100, 1500},
};

inline constexpr HousesFormPrices HOUSES_FORM_PRICES = {
    .houses = {0, 300, 600, 900, 1200, 1600, 2200, 2600},
    .windmills = {0, 800, 1500},
};

}  // namespace mb
