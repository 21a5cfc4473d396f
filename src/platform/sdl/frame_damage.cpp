#include "platform/sdl/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mb {

PixelBox PixelBox::Union(const PixelBox& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::Intersect(const PixelBox& o) const {
    PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.Empty() ? PixelBox{} : r;
}

PixelBox PixelBox::Around(float x0, float y0, float x1, float y1, int margin) {
    // Far outside any screen: clamped before the conversion so it cannot overflow.
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    if (!(x0 <= x1) || !(y0 <= y1)) return {};  // also NaN
    return {whole(std::floor(x0)) - margin, whole(std::floor(y0)) - margin,
            whole(std::ceil(x1)) + margin, whole(std::ceil(y1)) + margin};
}

uint64_t HashBytes(const void* data, size_t size, uint64_t seed) {
    constexpr uint64_t K = 0x9ddfea08eb382d69ull;
    uint64_t h = seed ^ (size * K);
    const auto* p = static_cast<const unsigned char*>(data);
    auto mix = [&](uint64_t w) {
        h ^= w;
        h *= K;
        h ^= h >> 47;
    };
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        mix(w);
    }
    if (i < size) {
        uint64_t w = 0;
        std::memcpy(&w, p + i, size - i);
        mix(w ^ 0xff);
    }
    // Final avalanche, so nearby inputs land far apart.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

void FrameDamage::Add(uint64_t key, uint64_t fingerprint, PixelBox bounds, bool whole) {
    auto [it, added] = now_.try_emplace(key, Piece{fingerprint, bounds, whole});
    if (!added) {
        it->second.fingerprint =
            HashBytes(&fingerprint, sizeof fingerprint, it->second.fingerprint);
        it->second.bounds = it->second.bounds.Union(bounds);
        it->second.whole = it->second.whole || whole;
    }
}

std::vector<PixelBox> FrameDamage::Finish(int width, int height) {
    const PixelBox screen{0, 0, width, height};
    std::vector<PixelBox> boxes;
    if (all_ || width != width_ || height != height_) {
        if (!screen.Empty()) boxes.push_back(screen);
    } else {
        auto damage = [&](const PixelBox& b) {
            const PixelBox c = b.Intersect(screen);
            if (!c.Empty()) boxes.push_back(c);
        };
        for (const auto& [key, piece] : now_) {
            auto was = last_.find(key);
            if (was != last_.end() && was->second.fingerprint == piece.fingerprint &&
                was->second.bounds == piece.bounds)
                continue;
            damage(piece.bounds);
            if (was != last_.end()) damage(was->second.bounds);
        }
        for (const auto& [key, piece] : last_)
            if (!now_.contains(key)) damage(piece.bounds);
    }
    std::vector<PixelBox> wholes;
    for (const auto& [key, piece] : now_)
        if (piece.whole) wholes.push_back(piece.bounds.Intersect(screen));
    // Boxes grow over the whole pieces they reach, overlapping boxes become one, and the pair
    // whose union adds the least area is joined while there are too many; each step can make
    // work for the others, so until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (PixelBox& box : boxes)
            for (const PixelBox& w : wholes)
                if (!box.Intersect(w).Empty() && !(box.Union(w) == box)) {
                    box = box.Union(w);
                    changed = true;
                }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size();)
                if (!boxes[i].Intersect(boxes[j]).Empty()) {
                    boxes[i] = boxes[i].Union(boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    changed = true;
                } else {
                    ++j;
                }
        if (boxes.size() > MAX_BOXES) {
            size_t bi = 0, bj = 1;
            long long best = -1;
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j) {
                    const long long extra =
                        boxes[i].Union(boxes[j]).Area() - boxes[i].Area() - boxes[j].Area();
                    if (best < 0 || extra < best) best = extra, bi = i, bj = j;
                }
            boxes[bi] = boxes[bi].Union(boxes[bj]);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
            changed = true;
        }
    }
    last_.swap(now_);
    now_.clear();
    all_ = false;
    width_ = width;
    height_ = height;
    return boxes;
}

}  // namespace mb
