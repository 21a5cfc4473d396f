// Canvas sprites drawn on earlier runs, kept in a file of the data folder so a returning player's
// first frame need not draw them again. A sprite is found by a fingerprint of the triangles that
// make it and its size; the file also holds a fingerprint of how this build draws a test shape,
// so pictures drawn by another rasterizer are never used. The file is only a cache: one that is
// missing, cut short or damaged is left unread and written anew.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/mapped_file.h"

namespace mb {

// A sprite's triangles (three vertices each, pixel coordinates) drawn into w x h ARGB8888 pixels.
std::vector<uint32_t> SpritePixels(const std::vector<SDL_Vertex>& vertices, int w, int h);
// What the store knows a sprite by.
uint64_t SpriteKey(const std::vector<SDL_Vertex>& vertices, int w, int h);

class SpriteStore {
  public:
    // At most this much of pictures is written back.
    static constexpr size_t MAX_BYTES = 16u << 20;

    // Reads `file` if it is there and was written by a rasterizer drawing as this one does.
    explicit SpriteStore(std::filesystem::path file);

    // The w x h ARGB pixels kept for `key`, or null.
    const uint32_t* Find(uint64_t key, int w, int h);
    void Add(uint64_t key, int w, int h, std::vector<uint32_t> pixels);

    // Writes the file again when pictures were added: those used since the store was read
    // first, then the others, up to MAX_BYTES (through a new file renamed over the old, so a
    // crash leaves one or the other). False with the reason when it could not be written.
    bool Save(std::string& error);

    size_t Size() const { return pictures_.size(); }

  private:
    struct Picture {
        int w = 0, h = 0;
        const uint32_t* pixels = nullptr;  // in the file read, or in `drawn`
        std::vector<uint32_t> drawn;
        bool used = false;
    };
    void Read();

    std::filesystem::path file_;
    MappedFile read_;
    uint64_t signature_;
    std::unordered_map<uint64_t, Picture> pictures_;
    bool added_ = false;
};

}  // namespace mb
