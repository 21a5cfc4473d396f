// Canvas sprites (panels, circles, rings, icons, with their fill) drawn on the CPU once per pixel
// size and colour and kept as textures in the target's own pixel format: the software renderer
// blits those fastest when no colour modulation is asked for. Only alpha is applied at draw time,
// so fades reuse the texture. Least recently used entries go first once MAX_ENTRIES or MAX_BYTES
// is reached.
#pragma once

#include <SDL.h>

#include <list>
#include <string>
#include <unordered_map>

#include "platform/engine/canvas.h"
#include "platform/sdl/render_shapes.h"
#include "platform/sdl/sprite_store.h"

namespace mb {

// How much of a sprite shows: all of it, or the part a Filled image's fill leaves.
struct SpriteFill {
    bool partial = false;
    FillMethod method = FillMethod::Radial360;
    int origin = 0;
    bool clockwise = true;
    float amount = 1;
    static SpriteFill Of(const Image& image);
};

// The fill as clip regions over `px` (pixels, y down); empty for a full fill.
std::vector<ClipRegion> FillRegions(const SpriteFill& fill, Rect px);

class SpriteCache {
  public:
    static constexpr size_t MAX_ENTRIES = 512;
    static constexpr size_t MAX_BYTES = 64u << 20;
    static constexpr int MAX_SIDE = 4096;

    explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The sprite at width x height pixels in `color` (its alpha is left to the caller), or null
    // for a sprite name nobody knows. `scale` (pixels per reference unit) sizes panel corners.
    SDL_Texture* Get(std::string_view sprite, bool preserveAspect, const SpriteFill& fill,
                     Color color, int width, int height, float scale);
    // Sprites drawn on earlier runs are taken from `store`, and new ones given to it.
    void UseStore(SpriteStore* store) { store_ = store; }
    size_t Size() const { return entries_.size(); }
    size_t Bytes() const { return bytes_; }
    // Pictures made so far.
    size_t Made() const { return made_; }
    // Which frame the pictures got from now on are used in.
    void SetFrame(uint64_t frame) { frame_ = frame; }
    // Whether a new picture would push out none used in this frame or the one before.
    bool HasSpareRoom() const;

  private:
    struct Entry {
        std::string key;
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t used = 0;  // the frame
    };
    SDL_Renderer* renderer_;
    SpriteStore* store_ = nullptr;
    std::list<Entry> order_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
    size_t bytes_ = 0;
    size_t made_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace mb
