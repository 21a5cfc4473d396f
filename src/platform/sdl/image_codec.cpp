#include "platform/sdl/image_codec.h"

#include <SDL_image.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace mb {

namespace {

struct Codec {
    decltype(&IMG_Load_RW) load = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
    std::string missing;  // why there is none
};

#ifdef __EMSCRIPTEN__
// The page links SDL_image into the game itself.
const Codec& TheCodec() {
    static const Codec codec{&IMG_Load_RW, &IMG_SavePNG, {}};
    return codec;
}
#else
const Codec& TheCodec() {
    static const Codec codec = [] {
        Codec c;
        constexpr const char* LIBRARY = "libSDL2_image-2.0.so.0";
        void* library = dlopen(LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            c.missing = std::string("SDL_image is not installed (") + (why ? why : LIBRARY) + ")";
            return c;
        }
        // Kept loaded for the rest of the run.
        c.load = reinterpret_cast<decltype(c.load)>(dlsym(library, "IMG_Load_RW"));
        c.savePng = reinterpret_cast<decltype(c.savePng)>(dlsym(library, "IMG_SavePNG"));
        if (!c.load || !c.savePng)
            c.missing = std::string(LIBRARY) + " lacks IMG_Load_RW or IMG_SavePNG";
        return c;
    }();
    return codec;
}
#endif

}  // namespace

SDL_Surface* DecodeImage(const void* data, size_t size, std::string& error) {
    const Codec& codec = TheCodec();
    if (!codec.missing.empty()) {
        error = codec.missing;
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* surface = rw ? codec.load(rw, 1) : nullptr;
    if (!surface) error = SDL_GetError();
    return surface;
}

bool SavePng(SDL_Surface* surface, const std::string& file, std::string& error) {
    const Codec& codec = TheCodec();
    if (!codec.missing.empty()) {
        error = codec.missing;
        return false;
    }
    if (codec.savePng(surface, file.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace mb
