#include "platform/sdl/screenshot.h"

#include "platform/sdl/image_library.h"
#include "platform/sdl/renderer.h"

namespace mb {

namespace {

constexpr int MAX_SIDE = 8192;

}  // namespace

SurfacePtr RenderToSurface(Engine& engine, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
        error = "image size " + std::to_string(width) + "x" + std::to_string(height) +
                " is out of range";
        return nullptr;
    }
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    if (!sdl) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return nullptr;
    }
    {
        Renderer renderer(sdl);
        renderer.DrawFrame(engine, width, height);
        SDL_RenderFlush(sdl);
    }
    SDL_DestroyRenderer(sdl);
    return surface;
}

bool RenderToPng(Engine& engine, int width, int height, const std::filesystem::path& file,
                 std::string& error) {
    SurfacePtr surface = RenderToSurface(engine, width, height, error);
    if (!surface) return false;
    std::string missing;
    const ImageApi* images = LoadImageLibrary(missing);
    if (!images) {
        error = "cannot write " + file.string() + ": " + missing;
        return false;
    }
    if (images->savePng(surface.get(), file.string().c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace mb
