// The price record of one buyable nest and the coop's table of them: place 1 is always there,
// places 2 to 9 are bought with coins from a level on.
#pragma once

#include <array>
#include <cstdint>

namespace mb {

struct ChickenPlace {
    int32_t Id = 0;     // place number, 2-9
    int32_t Level = 0;  // level required
    int32_t Coins = 0;  // price
    constexpr ChickenPlace(int32_t id, int32_t level, int32_t coins)
        : Id(id), Level(level), Coins(coins) {}
};

inline constexpr int FIRST_BUYABLE_PLACE = 2;
inline constexpr int LAST_PLACE = 9;

// Index = place - 2.
inline constexpr std::array<ChickenPlace, 8> CHICKEN_PLACES{{
    {2, 3, 200},
    {3, 6, 400},
    {4, 11, 450},
    {5, 22, 480},
    {6, 31, 520},
    {7, 48, 590},
    {8, 72, 660},
    {9, 109, 709},
}};

}  // namespace mb
