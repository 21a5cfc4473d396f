#include "platform/sdl/app_icon.h"

#include <SDL.h>

#include <cstring>

namespace mb {
namespace {

struct Rgb {
    float r, g, b;
};

struct Ellipse {
    float cx, cy, rx, ry;
    bool Contains(float x, float y) const {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    }
};

constexpr Rgb GRASS{88, 170, 72};
constexpr Rgb HIDE{250, 248, 240};
constexpr Rgb SPOT{45, 38, 36};
constexpr Rgb EAR_INSIDE{238, 168, 168};
constexpr Rgb HORN{240, 226, 176};
constexpr Rgb MUZZLE{246, 184, 172};
constexpr Rgb NOSTRIL{150, 82, 82};
constexpr Rgb EYE{30, 26, 26};

// The colour at one point of the icon, x and y in [-1, 1] with y down; false outside the disc.
bool Sample(float x, float y, Rgb& out) {
    if (!Ellipse{0, 0, 0.97f, 0.97f}.Contains(x, y)) return false;
    out = GRASS;
    const Ellipse head{0, -0.02f, 0.50f, 0.56f};
    const Ellipse muzzle{0, 0.34f, 0.40f, 0.26f};
    for (float side : {-1.0f, 1.0f}) {
        if (Ellipse{side * 0.30f, -0.62f, 0.08f, 0.15f}.Contains(x, y)) out = HORN;
        if (Ellipse{side * 0.62f, -0.36f, 0.24f, 0.12f}.Contains(x, y)) out = HIDE;
        if (Ellipse{side * 0.64f, -0.36f, 0.15f, 0.06f}.Contains(x, y)) out = EAR_INSIDE;
    }
    if (head.Contains(x, y)) {
        out = HIDE;
        if (Ellipse{0.26f, -0.30f, 0.20f, 0.16f}.Contains(x, y) ||
            Ellipse{-0.34f, 0.06f, 0.12f, 0.10f}.Contains(x, y))
            out = SPOT;
        for (float side : {-1.0f, 1.0f}) {
            if (Ellipse{side * 0.20f, -0.10f, 0.075f, 0.085f}.Contains(x, y)) out = EYE;
            if (Ellipse{side * 0.20f + 0.025f, -0.125f, 0.025f, 0.025f}.Contains(x, y)) out = HIDE;
        }
    }
    if (muzzle.Contains(x, y)) {
        out = MUZZLE;
        for (float side : {-1.0f, 1.0f})
            if (Ellipse{side * 0.15f, 0.33f, 0.06f, 0.08f}.Contains(x, y)) out = NOSTRIL;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> DrawAppIcon(int size) {
    if (size <= 0) return {};
    constexpr int SUB = 4;  // samples per pixel along each axis, for smooth edges
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < SUB; ++sy) {
                for (int sx = 0; sx < SUB; ++sx) {
                    float x = ((px + (sx + 0.5f) / SUB) / size) * 2 - 1;
                    float y = ((py + (sy + 0.5f) / SUB) / size) * 2 - 1;
                    Rgb c;
                    if (!Sample(x, y, c)) continue;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++covered;
                }
            }
            uint8_t* p = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            if (covered == 0) continue;  // fully transparent, already zero
            p[0] = static_cast<uint8_t>(r / covered + 0.5f);
            p[1] = static_cast<uint8_t>(g / covered + 0.5f);
            p[2] = static_cast<uint8_t>(b / covered + 0.5f);
            p[3] = static_cast<uint8_t>(255 * covered / (SUB * SUB));
        }
    }
    return pixels;
}

SDL_Surface* CreateAppIconSurface(int size) {
    std::vector<uint8_t> pixels = DrawAppIcon(size);
    if (pixels.empty()) return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    // Rows may be padded, so copy one row at a time.
    for (int y = 0; y < size; ++y)
        std::memcpy(
            static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
            &pixels[static_cast<size_t>(y) * size * 4], static_cast<size_t>(size) * 4);
    return surface;
}

}  // namespace mb
