// Pictures in and out of their file formats (PNG, JPEG, ...), through SDL_image. On the desktop
// the library, and the codec libraries under it, are loaded at the first picture rather than at
// start: most runs never decode one, and loading them is a sixth of a headless start.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

namespace mb {

// The decoded picture (the caller frees it), or nullptr with `error` saying why.
SDL_Surface* DecodeImage(const void* data, size_t size, std::string& error);
// Writes the surface as a PNG file; false with `error` saying why.
bool SavePng(SDL_Surface* surface, const std::string& file, std::string& error);

}  // namespace mb
