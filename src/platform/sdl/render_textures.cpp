#include "platform/sdl/render_textures.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/sdl/image_library.h"

namespace mb {

namespace {

constexpr size_t MAX_ENCODED_BYTES = 16u << 20;

// A PNG's size from its header, so an oversized one is refused before it is decoded.
bool PngSize(const std::vector<uint8_t>& b, uint32_t& w, uint32_t& h) {
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 24 || !std::equal(SIGNATURE, SIGNATURE + 8, b.begin())) return false;
    auto be32 = [&b](size_t i) {
        return (uint32_t{b[i]} << 24) | (uint32_t{b[i + 1]} << 16) | (uint32_t{b[i + 2]} << 8) |
               uint32_t{b[i + 3]};
    };
    w = be32(16);
    h = be32(20);
    return true;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

uint64_t TextureCache::Signature(const Texture& t) {
    const std::vector<uint8_t>& bytes = t.decoded ? t.pixels : t.encoded;
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(t.decoded ? 1 : 2);
    mix(static_cast<uint64_t>(t.width));
    mix(static_cast<uint64_t>(t.height));
    mix(bytes.size());
    const size_t step = std::max<size_t>(1, bytes.size() / 256);
    for (size_t i = 0; i < bytes.size(); i += step) mix(bytes[i]);
    return h;
}

SDL_Texture* TextureCache::Make(const Texture& t, int& width, int& height) {
    SDL_Surface* surface = nullptr;
    if (t.decoded) {
        if (t.width <= 0 || t.height <= 0 || t.width > MAX_SIDE || t.height > MAX_SIDE ||
            t.pixels.size() != static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4) {
            Log("raw image: {}x{} with {} bytes cannot be shown", t.width, t.height,
                t.pixels.size());
            return nullptr;
        }
        SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, t.width, t.height);
        if (!tex) return nullptr;
        SDL_UpdateTexture(tex, nullptr, t.pixels.data(), t.width * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        width = t.width;
        height = t.height;
        return tex;
    }
    if (t.encoded.empty()) return nullptr;
    uint32_t pw = 0, ph = 0;
    if (t.encoded.size() > MAX_ENCODED_BYTES ||
        (PngSize(t.encoded, pw, ph) && (pw > MAX_SIDE || ph > MAX_SIDE))) {
        Log("raw image: {} bytes ({}x{}) is too large to show", t.encoded.size(), pw, ph);
        return nullptr;
    }
    std::string missing;
    const ImageApi* images = LoadImageLibrary(missing);
    if (!images) {
        Log("raw image: cannot decode {} bytes: {}", t.encoded.size(), missing);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(t.encoded.data(), static_cast<int>(t.encoded.size()));
    surface = rw ? images->loadRw(rw, 1) : nullptr;
    if (!surface) {
        Log("raw image: cannot decode {} bytes: {}", t.encoded.size(), SDL_GetError());
        return nullptr;
    }
    if (surface->w > MAX_SIDE || surface->h > MAX_SIDE) {
        Log("raw image: {}x{} is larger than {} on a side", surface->w, surface->h, MAX_SIDE);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture>& texture, int& width, int& height) {
    if (!texture) return nullptr;
    const uint64_t signature = Signature(*texture);
    auto it = entries_.find(texture.get());
    // The same address may now hold another Texture: the weak pointer tells.
    if (it != entries_.end() &&
        (it->second.source.lock() != texture || it->second.signature != signature)) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        if (entries_.size() >= MAX_ENTRIES) {
            auto oldest = std::min_element(entries_.begin(), entries_.end(), [](auto& a, auto& b) {
                return a.second.lastUsed < b.second.lastUsed;
            });
            if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
            entries_.erase(oldest);
        }
        Entry e;
        e.source = texture;
        e.signature = signature;
        e.texture = Make(*texture, e.width, e.height);
        it = entries_.emplace(texture.get(), e).first;
    }
    it->second.lastUsed = ++uses_;
    width = it->second.width;
    height = it->second.height;
    return it->second.texture;
}

void TextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace mb
