// SDL2_image, loaded when the game first decodes or writes a picture rather than at start: it
// brings the PNG, JPEG, TIFF and WebP codecs, seven libraries that most runs never need. In a
// page it is linked in.
#pragma once

#include <SDL.h>

#include <string>

namespace mb {

inline constexpr const char* IMAGE_LIBRARY = "libSDL2_image-2.0.so.0";  // Debian's

// The calls the renderer and the screenshots make, by their C signatures.
struct ImageApi {
    SDL_Surface* (*loadRw)(SDL_RWops* source, int freeSource) = nullptr;
    int (*savePng)(SDL_Surface* surface, const char* file) = nullptr;
};

// The library `name`, loaded once per process and name; nullptr, with the reason in `error`,
// when it cannot be loaded.
const ImageApi* LoadImageLibrary(std::string& error, const std::string& name = IMAGE_LIBRARY);

}  // namespace mb
