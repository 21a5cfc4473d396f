/*
 * Samples single pixels of the drawn icon to tell the transparent corners, green disc, light face
 * and pink muzzle apart, then checks that the SDL surface holds the same pixels.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sdl/app_icon.h"

namespace mb {
namespace {

TEST(AppIcon, CowFaceOnAGreenDiscWithClearCorners) {
    constexpr int SIZE = 64;
    std::vector<uint8_t> px = DrawAppIcon(SIZE);
    ASSERT_EQ(px.size(), size_t{SIZE * SIZE * 4});
    // Four bytes per pixel in RGBA order, stored row after row from the top.
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * SIZE + x) * 4]; };

    for (auto [x, y] : {std::pair{0, 0}, {SIZE - 1, 0}, {0, SIZE - 1}, {SIZE - 1, SIZE - 1}})
        EXPECT_EQ(at(x, y)[3], 0) << x << "," << y;
    const uint8_t* grass = at(SIZE / 2, 3);  // above the head, inside the disc
    EXPECT_EQ(grass[3], 255);
    EXPECT_GT(grass[1], grass[0] + 40);
    EXPECT_GT(grass[1], grass[2] + 40);
    const uint8_t* face = at(SIZE / 2, SIZE / 2);
    EXPECT_EQ(face[3], 255);
    EXPECT_GT(face[0], 200);
    EXPECT_GT(face[2], 200);
    // 64 * 11 / 16 is 44, twelve rows below the centre.
    const uint8_t* muzzle = at(SIZE / 2, SIZE * 11 / 16);
    EXPECT_GT(muzzle[0], muzzle[1] + 30);  // pink

    SDL_Surface* surface = CreateAppIconSurface(SIZE);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    // Compared row by row because the surface's pitch may be larger than the 256 bytes that a row
    // of pixels takes.
    for (int y = 0; y < SIZE; ++y)
        ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, at(0, y),
                              SIZE * 4),
                  0)
            << "row " << y;
    SDL_FreeSurface(surface);
    EXPECT_EQ(CreateAppIconSurface(0), nullptr);
}

}  // namespace
}  // namespace mb
