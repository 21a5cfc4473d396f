// Raw-image textures for the renderer: engine Textures (RGBA pixels, or PNG / JPEG bytes decoded
// here with SDL2_image) turned into SDL textures once and kept while the Texture lives. Pictures
// larger than MAX_SIDE on a side are refused, and at most MAX_ENTRIES are kept.
#pragma once

#include <SDL.h>

#include <memory>
#include <unordered_map>

#include "platform/engine/canvas.h"

namespace mb {

class TextureCache {
  public:
    static constexpr int MAX_SIDE = 4096;
    static constexpr size_t MAX_ENTRIES = 64;

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The SDL texture for `texture`, or null when it cannot be shown (bad or oversized data).
    // Its size in pixels goes to width / height.
    SDL_Texture* Get(const std::shared_ptr<Texture>& texture, int& width, int& height);
    // Drops entries whose Texture has died; call once a frame.
    void Sweep();
    size_t Size() const { return entries_.size(); }
    // Size, format and a sample of the bytes: cheap enough for every frame. A change of content
    // makes the texture again.
    static uint64_t Signature(const Texture& texture);

  private:
    struct Entry {
        std::weak_ptr<Texture> source;
        SDL_Texture* texture = nullptr;  // null: could not be made (kept so it is not retried)
        int width = 0, height = 0;
        // What the Texture held when this was made: a change of content makes it again.
        uint64_t signature = 0;
        uint64_t lastUsed = 0;
    };
    SDL_Texture* Make(const Texture& texture, int& width, int& height);

    SDL_Renderer* renderer_;
    std::unordered_map<const Texture*, Entry> entries_;
    uint64_t uses_ = 0;
};

}  // namespace mb
