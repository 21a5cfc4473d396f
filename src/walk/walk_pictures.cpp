/*
 * Paints two textures pixel by pixel into memory, so the scene needs no image files for them. Both
 * start from a zeroed RGBA buffer, then test each pixel against a shape and write the colour where
 * it falls inside. The star picture keeps its background transparent, while the cloud picture is
 * first filled with sky.
 */
#include "walk/walk_pictures.h"

#include <cmath>
#include <cstdint>

#include "core/palette.h"

namespace mb {

namespace {

void Put(Texture& t, int x, int y, Color c) {
    // Four bytes per pixel, row after row: in a texture 256 wide, pixel (10, 2) starts at byte
    // 2088. The caller must keep x and y inside the texture.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4;
    t.pixels[i] = static_cast<uint8_t>(c.r * 255);
    t.pixels[i + 1] = static_cast<uint8_t>(c.g * 255);
    t.pixels[i + 2] = static_cast<uint8_t>(c.b * 255);
    t.pixels[i + 3] = static_cast<uint8_t>(c.a * 255);
}

std::shared_ptr<Texture> Blank(int w, int h) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    t->decoded = true;
    return t;
}

// A five-pointed star: the point's angle picks the radius of the star's edge in that direction.
bool InStar(float dx, float dy, float radius) {
    const float r = std::sqrt(dx * dx + dy * dy);
    // The swapped arguments measure the angle from straight up, which puts one point of the star
    // at the top.
    const float a = std::atan2(dx, dy);
    const float sector = 2 * 3.14159265f / 5;
    // Runs from 0 on a point's axis to 1 midway between two points. Adding 20 sectors keeps the
    // fmod argument positive for negative angles.
    const float f =
        std::fabs(std::fmod(a + 20 * sector + sector / 2, sector) - sector / 2) / (sector / 2);
    // For radius 56 the edge lies at 56 on a point and at 25.2 in a notch.
    const float edge = radius * (0.45f + 0.55f * (1 - f));
    return r <= edge;
}

}  // namespace

std::shared_ptr<Texture> StarRatingPicture(int stars) {
    constexpr int W = 360, H = 120;
    auto t = Blank(W, H);
    const Color gold = Color::Rgb(255, 196, 40);
    const Color empty = Color::Rgb(214, 214, 224);
    for (int s = 0; s < 3; ++s) {
        // Centres fall at x 60, 180 and 300, one for each 120-pixel cell. Subtracting y from cy
        // below makes row 0 the top.
        const float cx = 60 + 120.0f * static_cast<float>(s), cy = H / 2.0f;
        for (int y = 0; y < H; ++y)
            for (int x = s * 120; x < (s + 1) * 120; ++x)
                if (InStar(static_cast<float>(x) - cx, cy - static_cast<float>(y), 56))
                    Put(*t, x, y, s < stars ? gold : empty);
    }
    return t;
}

std::shared_ptr<Texture> CloudStripPicture() {
    constexpr int W = 256, H = 256;
    auto t = Blank(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) Put(*t, x, y, palette::SKY);
    // The circles form three clouds and stay within x 18 to 244, clear of both side edges, so the
    // picture repeats sideways without a cut cloud.
    const struct {
        float x, y, r;
    } puffs[] = {{40, 40, 22},   {66, 46, 28},   {92, 40, 20},  {170, 150, 26},
                 {196, 140, 32}, {222, 152, 22}, {90, 210, 18}, {112, 204, 24}};
    for (const auto& p : puffs)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float dx = static_cast<float>(x) - p.x, dy = static_cast<float>(y) - p.y;
                if (dx * dx + dy * dy <= p.r * p.r) Put(*t, x, y, palette::CLOUD);
            }
    return t;
}

}  // namespace mb
