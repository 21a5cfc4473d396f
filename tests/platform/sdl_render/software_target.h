// A Renderer kept across frames on SDL's software renderer, drawing into a memory surface: frames
// read back without a display.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/sdl/renderer.h"
#include "platform/sdl/screenshot.h"

namespace mb {

struct SoftwareTarget {
    int width, height;
    SurfacePtr surface{
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;
    std::unique_ptr<Renderer> renderer = sdl ? std::make_unique<Renderer>(sdl) : nullptr;

    SoftwareTarget(int w, int h) : width(w), height(h) {}
    ~SoftwareTarget() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    void Draw(Engine& engine) {
        renderer->DrawFrame(engine, width, height);
        SDL_RenderFlush(sdl);
    }
    bool DrawIfChanged(Engine& engine) {
        const bool changed = renderer->DrawFrameIfChanged(engine, width, height);
        SDL_RenderFlush(sdl);
        return changed;
    }
};

}  // namespace mb
