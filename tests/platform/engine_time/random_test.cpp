#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

namespace mb {
namespace {

std::vector<uint32_t> Draw(Random& r, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.NextU32());
    return out;
}

TEST(Random, SameSeedSameSequence) {
    Random a(1234);
    Random b(1234);
    const auto first = Draw(a, 100);
    EXPECT_EQ(first, Draw(b, 100));
    a.Seed(1234);  // reseeding restarts the sequence
    EXPECT_EQ(Draw(a, 100), first);
    Random c(1235);
    EXPECT_NE(Draw(c, 100), first);
    // The ranged forms are built only on the raw sequence, so they repeat too.
    a.Seed(7);
    b.Seed(7);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        EXPECT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
    }
}

TEST(Random, IntegerRangeExcludesMax) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 5}, {-3, 2}, {10, 12}, {-100, -97}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        Random r(42);
        std::map<int, int> counts;
        const int draws = 4000 * (c.max - c.min);
        for (int i = 0; i < draws; ++i) ++counts[r.Range(c.min, c.max)];
        EXPECT_EQ(counts.begin()->first, c.min);
        EXPECT_EQ(counts.rbegin()->first, c.max - 1);
        EXPECT_EQ(static_cast<int>(counts.size()), c.max - c.min);
        for (const auto& [value, count] : counts) {
            EXPECT_NEAR(count, 4000, 400) << value;  // roughly even
        }
    }
}

TEST(Random, IntegerRangeEdges) {
    Random r(3);
    EXPECT_EQ(r.Range(5, 5), 5);  // empty range gives min
    EXPECT_EQ(r.Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(r.Range(7, 8), 7);
    // The widest range must neither overflow nor lose its sign.
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        const int v = r.Range(INT_MIN, INT_MAX);
        EXPECT_NE(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatsStayInsideBothEnds) {
    struct Case {
        float min, max;
    };
    const Case cases[] = {{-2.5f, 4.0f}, {4.0f, -2.5f}, {0.1f, 0.3f}, {1e6f, 1e6f + 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        Random r(99);
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = r.Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // Spread over the whole range, not squeezed into part of it.
        EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f);
        EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f);
    }
    Random r(5);
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
    float seenLo = 1, seenHi = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        seenLo = std::min(seenLo, v);
        seenHi = std::max(seenHi, v);
    }
    EXPECT_LT(seenLo, 0.001f);
    EXPECT_GT(seenHi, 0.999f);
}

// Seeds whose first draw is the top or bottom of the 24-bit float grid (found by search), so the
// inclusive ends can be checked without drawing millions of values.
constexpr uint32_t SEED_FIRST_ONE = 6789416;
constexpr uint32_t SEED_FIRST_ZERO = 10483741;

TEST(Random, FloatEndsAreReachable) {
    Random r(SEED_FIRST_ONE);
    EXPECT_EQ(r.Value(), 1.0f);
    r.Seed(SEED_FIRST_ONE);
    EXPECT_EQ(r.Range(-2.5f, 4.0f), 4.0f);
    // max - min rounds up here, so the top draw would land just past max without the final clamp.
    const float tiny = 0x1.4p-53f;  // 5 * 2^-55
    r.Seed(SEED_FIRST_ONE);
    EXPECT_EQ(r.Range(-1.0f, tiny), tiny);

    r.Seed(SEED_FIRST_ZERO);
    EXPECT_EQ(r.Value(), 0.0f);
    r.Seed(SEED_FIRST_ZERO);
    EXPECT_EQ(r.Range(-2.5f, 4.0f), -2.5f);
}

}  // namespace
}  // namespace mb
