#include "platform/sdl/render_sprite_cache.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/sdl/render_shapes.h"
#include "platform/sdl/sprites.h"

namespace mb {

namespace {

// The half-plane left of the direction `degrees` (counter-clockwise as seen) through `c`, where
// the directions are measured as seen on screen (0 = right, 90 = up) in a y-down space.
HalfPlane CcwSideOf(Vec2 c, float degrees) {
    const float a = degrees * DEG2RAD;
    const Vec2 d{std::cos(a), -std::sin(a)};  // pixel-space direction
    // Points p with cross(d, p - c) <= 0 in y-down coordinates lie counter-clockwise of d.
    const Vec2 n{d.y, -d.x};
    return {n, -(n.x * c.x + n.y * c.y)};
}

}  // namespace

SpriteFill SpriteFill::Of(const Image& image) {
    SpriteFill f;
    f.partial = image.type == ImageType::Filled && image.FillAmount() < 1;
    f.method = image.fillMethod;
    f.origin = image.fillOrigin;
    f.clockwise = image.fillClockwise;
    f.amount = image.FillAmount();
    return f;
}

std::vector<ClipRegion> FillRegions(const SpriteFill& fill, Rect px) {
    const float amount = Clamp01(fill.amount);
    if (!fill.partial || amount >= 1) return {};
    ClipRegion r;
    switch (fill.method) {
        case FillMethod::Horizontal: {
            const float edge =
                fill.origin == 1 ? px.x + px.width * (1 - amount) : px.x + px.width * amount;
            r.Add(fill.origin == 1 ? HalfPlane{{1, 0}, -edge} : HalfPlane{{-1, 0}, edge});
            return {r};
        }
        case FillMethod::Vertical: {
            // Origin 0 is the bottom, which is the larger y here.
            const float edge =
                fill.origin == 1 ? px.y + px.height * amount : px.y + px.height * (1 - amount);
            r.Add(fill.origin == 1 ? HalfPlane{{0, -1}, edge} : HalfPlane{{0, 1}, -edge});
            return {r};
        }
        case FillMethod::Radial360: {
            // Origins 0..3: bottom, right, top, left, as directions seen from the centre.
            static constexpr float ORIGIN_DEGREES[4] = {-90, 0, 90, 180};
            const float start = ORIGIN_DEGREES[std::clamp(fill.origin, 0, 3)];
            const float sweep = amount * 360;
            // As counter-clockwise spans [lo, hi]; a clockwise fill runs down from its origin.
            const float lo = fill.clockwise ? start - sweep : start;
            const float hi = lo + sweep;
            const Vec2 c = px.Center();
            std::vector<ClipRegion> regions;
            // Wedges no wider than a half turn are convex: two half-planes each.
            for (float a = lo; a < hi - 1e-4f; a += 180) {
                const float b = std::min(hi, a + 180);
                ClipRegion w;
                w.Add(CcwSideOf(c, a));
                HalfPlane end = CcwSideOf(c, b);
                w.Add({{-end.n.x, -end.n.y}, -end.d});
                regions.push_back(w);
            }
            return regions;
        }
    }
    return {};
}

bool SpriteCache::HasSpareRoom() const {
    const bool full = entries_.size() >= MAX_ENTRIES || bytes_ >= MAX_BYTES;
    return !full || order_.back().used + 1 < frame_;
}

SpriteCache::~SpriteCache() {
    for (Entry& e : order_) SDL_DestroyTexture(e.texture);
}

SDL_Texture* SpriteCache::Get(std::string_view sprite, bool preserveAspect, const SpriteFill& fill,
                              Color color, int w, int h, float scale) {
    if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE) return nullptr;
    if (KindOfSprite(sprite) == SpriteKind::Unknown) return nullptr;
    std::string key(sprite);
    key += '|' + std::to_string(w) + 'x' + std::to_string(h);
    key += '|' + std::to_string(std::lround(scale * 256));
    key += preserveAspect ? "|p" : "|-";
    const SDL_Color rgb = ToSdlColor({color.r, color.g, color.b, 1});
    key += '|' + std::to_string((rgb.r << 16) | (rgb.g << 8) | rgb.b);
    if (fill.partial)
        key += '|' + std::to_string(static_cast<int>(fill.method)) + ',' +
               std::to_string(fill.origin) + ',' + (fill.clockwise ? "cw" : "ccw") + ',' +
               std::to_string(std::lround(fill.amount * 4096));
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        order_.splice(order_.begin(), order_, it->second);
        it->second->used = frame_;
        return it->second->texture;
    }

    const Rect local{0, 0, static_cast<float>(w), static_cast<float>(h)};
    ShapeBatch batch;
    batch.SetClip(FillRegions(fill, local));
    DrawSprite(batch, sprite, local, {color.r, color.g, color.b, 1}, scale, preserveAspect);
    // A part-filled sprite (a meter on its way) is not worth keeping for another run.
    SpriteStore* store = fill.partial ? nullptr : store_;
    const uint64_t stored = store ? SpriteKey(batch.Vertices(), w, h) : 0;
    const uint32_t* found = store ? store->Find(stored, w, h) : nullptr;
    std::vector<uint32_t> drawn;
    if (!found) drawn = SpritePixels(batch.Vertices(), w, h);
    const uint32_t* argb = found ? found : drawn.data();
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) return nullptr;
    ++made_;
    SDL_UpdateTexture(texture, nullptr, argb, w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (store && !found) store->Add(stored, w, h, std::move(drawn));

    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    while (!order_.empty() && (entries_.size() >= MAX_ENTRIES || bytes_ + bytes > MAX_BYTES)) {
        Entry& old = order_.back();
        SDL_DestroyTexture(old.texture);
        bytes_ -= old.bytes;
        entries_.erase(old.key);
        order_.pop_back();
    }
    order_.push_front({key, texture, bytes, frame_});
    entries_[key] = order_.begin();
    bytes_ += bytes;
    return texture;
}

}  // namespace mb
