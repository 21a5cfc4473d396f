// Offscreen frames: the renderer drawing into a memory surface through SDL's software renderer,
// with no window and no video driver, saved as PNG. The play-script driver's screenshots and the
// render tests use this.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/engine.h"

namespace mb {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The engine's current frame at width x height (ARGB8888), or null with `error` set.
SurfacePtr RenderToSurface(Engine& engine, int width, int height, std::string& error);

bool RenderToPng(Engine& engine, int width, int height, const std::filesystem::path& file,
                 std::string& error);

}  // namespace mb
