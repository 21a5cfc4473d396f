// The grouped back-to-front sort against one sort over whole keys, on frames full of ties: many
// objects at one depth, an object's triangles added in two runs, triangles at equal depths.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/sdl/draw_order.h"

namespace mb {
namespace {

std::vector<DrawKey> RandomFrame(unsigned seed) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<DrawKey> keys;
    const int objects = 1 + pick(60);
    for (int o = 0; o < objects; ++o) {
        // Few distinct values, so objects often share every part but their triangles' depths.
        const DrawKey object{static_cast<uint8_t>(pick(4)),
                             0.02f * static_cast<float>(pick(2)),
                             -static_cast<float>(pick(3)),
                             -static_cast<float>(pick(5)),
                             0,
                             0};
        const int triangles = pick(40);
        for (int t = 0; t < triangles; ++t) {
            DrawKey k = object;
            k.depth = -static_cast<float>(pick(8));
            k.index = static_cast<uint32_t>(keys.size());
            keys.push_back(k);
        }
    }
    return keys;
}

TEST(DrawOrder, GroupedSortMatchesOneSortOverWholeKeys) {
    DrawOrderScratch scratch;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::vector<DrawKey> grouped = RandomFrame(seed);
        std::vector<DrawKey> whole = grouped;
        std::sort(whole.begin(), whole.end(), DrawsBefore);
        SortBackToFront(grouped, scratch);
        ASSERT_EQ(grouped.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i)
            ASSERT_EQ(grouped[i].index, whole[i].index) << "seed " << seed << ", place " << i;
    }
}

}  // namespace
}  // namespace mb
