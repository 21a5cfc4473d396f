// The damage between two described frames: what changed, came or went damages where it was and
// where it is; scaled copies are never cut; too many boxes are joined.
#include <gtest/gtest.h>

#include "platform/sdl/frame_damage.h"

namespace mb {
namespace {

constexpr int W = 200, H = 100;
const PixelBox SCREEN{0, 0, W, H};

TEST(FrameDamage, OnlyWhatChangedCameOrWentIsDrawnAgain) {
    FrameDamage damage;
    damage.Add(1, 10, {10, 10, 20, 20});
    damage.Add(2, 20, {50, 10, 60, 20});
    damage.Add(3, 30, {100, 10, 110, 20});
    EXPECT_EQ(damage.Finish(W, H), std::vector<PixelBox>{SCREEN});  // nothing kept yet

    // The same again: nothing to draw.
    damage.Add(1, 10, {10, 10, 20, 20});
    damage.Add(2, 20, {50, 10, 60, 20});
    damage.Add(3, 30, {100, 10, 110, 20});
    EXPECT_TRUE(damage.Finish(W, H).empty());

    // 1 moves (old and new place, joined as they overlap), 2 changes look, 3 goes, 4 comes.
    damage.Add(1, 10, {15, 10, 25, 20});
    damage.Add(2, 21, {50, 10, 60, 20});
    damage.Add(4, 40, {150, 50, 160, 60});
    std::vector<PixelBox> boxes = damage.Finish(W, H);
    std::sort(boxes.begin(), boxes.end(), [](auto& a, auto& b) { return a.x0 < b.x0; });
    const std::vector<PixelBox> expected{
        {10, 10, 25, 20}, {50, 10, 60, 20}, {100, 10, 110, 20}, {150, 50, 160, 60}};
    EXPECT_EQ(boxes, expected);

    // A new size trusts nothing.
    damage.Add(1, 10, {15, 10, 25, 20});
    EXPECT_EQ(damage.Finish(W / 2, H), std::vector<PixelBox>{(PixelBox{0, 0, W / 2, H})});
}

TEST(FrameDamage, BoxesGrowOverWholePiecesAndStayFewAndOnScreen) {
    FrameDamage damage;
    damage.Add(1, 1, {0, 0, 5, 5});
    damage.Add(2, 2, {30, 30, 80, 60}, true);
    damage.Finish(W, H);

    // A small change at the edge of a whole piece draws all of it.
    damage.Add(1, 1, {0, 0, 5, 5});
    damage.Add(2, 2, {30, 30, 80, 60}, true);
    damage.Add(3, 3, {75, 55, 90, 70});
    EXPECT_EQ(damage.Finish(W, H), std::vector<PixelBox>{(PixelBox{30, 30, 90, 70})});

    // Many small changes are joined into at most MAX_BOXES, all inside the screen.
    for (int i = 0; i < 30; ++i) damage.Add(100 + i, 1, {i * 7, -5, i * 7 + 3, 3});
    damage.Finish(W, H);
    for (int i = 0; i < 30; ++i) damage.Add(100 + i, 2, {i * 7, -5, i * 7 + 3, 3});
    const std::vector<PixelBox> boxes = damage.Finish(W, H);
    EXPECT_LE(boxes.size(), FrameDamage::MAX_BOXES);
    for (const PixelBox& b : boxes) EXPECT_EQ(b.Intersect(SCREEN), b);
    // Every changed pixel is still covered.
    for (int i = 0; i < 30; ++i) {
        const PixelBox piece = PixelBox{i * 7, -5, i * 7 + 3, 3}.Intersect(SCREEN);
        bool covered = false;
        for (const PixelBox& b : boxes) covered |= b.Intersect(piece) == piece;
        EXPECT_TRUE(covered) << i;
    }
}

TEST(FrameDamage, FingerprintsSeeWhatStringsHold) {
    std::string a(40, 'x'), b(40, 'x');
    b[20] = 'y';  // same length, held on the heap
    EXPECT_NE(Fingerprint{}.Add(a).value, Fingerprint{}.Add(b).value);
    EXPECT_EQ(Fingerprint{}.Add(a).Add(1.5f).value,
              Fingerprint{}.Add(std::string(40, 'x')).Add(1.5f).value);
    EXPECT_NE(Fingerprint{}.Add(1).Add(2).value, Fingerprint{}.Add(2).Add(1).value);
}

}  // namespace
}  // namespace mb
