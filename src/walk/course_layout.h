// Where things lie on the course: a straight path along +Z, about a minute's walk at full
// speed, that comes round again. Coins weave across the path in gentle waves, so that some need a
// steer; the eight star places sit near the path's edges; the animals stand in the cow's way.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "platform/engine/math.h"

namespace mb {

struct CourseLayout {
    CourseLayout() = delete;

    static constexpr int COIN_COUNT = 60;
    static constexpr float FIRST_COIN = 12;
    static constexpr float COIN_SPACING = 5.5f;
    static constexpr float LENGTH = FIRST_COIN + COIN_SPACING * (COIN_COUNT - 1) + 8;
    // Past the finish the path runs on and comes round to the start again, so coins missed on one
    // lap lie in the cow's way on the next: a run ends only when every coin is taken. The lap is
    // a whole number of the trees' repeat (9 units, in patterns of 2 and 3), so nothing along
    // the path jumps when the cow comes round.
    static constexpr float LAP = 378;
    static constexpr float PATH_WIDTH = 9;
    static constexpr float COIN_WAVE = 2.4f;   // the coins' farthest reach from the middle
    static constexpr float COW_REACH = 0.7f;   // half the width of the cow's pick-up box
    static constexpr float STEER_AHEAD = 6;    // the steering points' distance ahead of the cow
    static constexpr float STEER_SIDE = 3.5f;  // and to the side
    static constexpr float PICKUP_HEIGHT = 1.0f;

    static std::vector<Vec3> CoinPlaces() {
        std::vector<Vec3> out;
        for (int i = 0; i < COIN_COUNT; ++i) {
            const float x = COIN_WAVE * std::sin(static_cast<float>(i) * 0.35f);
            out.push_back({x, PICKUP_HEIGHT, FIRST_COIN + COIN_SPACING * static_cast<float>(i)});
        }
        return out;
    }
    static std::array<Vec3, 8> StarPlaces() {
        std::array<Vec3, 8> out{};
        for (size_t i = 0; i < out.size(); ++i) {
            const float z = FIRST_COIN + 20 + 38 * static_cast<float>(i);
            out[i] = {i % 2 ? 3.0f : -3.0f, PICKUP_HEIGHT + 0.3f, z};
        }
        return out;
    }
    static std::vector<Vec3> ChickenPlaces() { return {{0.5f, 0, 70}, {-1.5f, 0, 190}}; }
    static std::vector<Vec3> PigPlaces() { return {{-2, 0, 120}, {2, 0, 260}}; }
    static Vec3 HorsePlace() { return {1.5f, 0, 230}; }
};

}  // namespace mb
