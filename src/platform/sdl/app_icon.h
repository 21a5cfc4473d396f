// The window icon, drawn in code so the game needs no image file to show one: a cow's face on a
// green disc. The pixels are plain RGBA so they can be checked without a display.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace mb {

// size x size pixels, rows top to bottom, 4 bytes per pixel in R, G, B, A order.
std::vector<uint8_t> DrawAppIcon(int size);

// The icon as a new surface (the caller frees it with SDL_FreeSurface), or nullptr on failure.
SDL_Surface* CreateAppIconSurface(int size);

}  // namespace mb
