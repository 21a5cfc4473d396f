// A small CPU rasterizer for canvas sprites: triangles with per-vertex colours (the shape batch's
// output) composited "over" each other into an RGBA picture with straight alpha. Sprites are drawn
// this way once and kept as textures, because SDL's software renderer blends every triangle
// through a temporary surface of its bounding box, which is far too slow for soft-edged shapes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace mb {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // RGBA8, straight alpha, rows from the top
};

// Rasterizes `vertices` (three per triangle, pixel coordinates) into a fresh transparent picture
// of width x height. Pixels whose centre lies on an edge shared by two triangles are drawn once.
RgbaImage Rasterize(const std::vector<SDL_Vertex>& vertices, int width, int height);

}  // namespace mb
