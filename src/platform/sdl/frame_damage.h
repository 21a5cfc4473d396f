// What changed on screen between two drawn frames. The renderer describes each frame as pieces
// (a world object's triangles, a sprite, a canvas item), each with a key that follows it from
// frame to frame, a fingerprint of everything that decides its pixels and the pixels it may
// touch. A piece that came, went or changed damages where it was and where it is; the rest of
// the kept picture stands. Pure bookkeeping, so it is checked without a display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace mb {

// Whole pixels [x0, x1) x [y0, y1), y down.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : 1LL * (x1 - x0) * (y1 - y0); }
    PixelBox Union(const PixelBox& o) const;
    PixelBox Intersect(const PixelBox& o) const;
    bool operator==(const PixelBox&) const = default;
    // Every pixel a shape reaching from (x0, y0) to (x1, y1) can touch, with `margin` pixels
    // more on each side for edges that spill.
    static PixelBox Around(float x0, float y0, float x1, float y1, int margin = 2);
};

// Fingerprints: a 64-bit mix of bytes, and of values one after another.
uint64_t HashBytes(const void* data, size_t size, uint64_t seed = 0);
struct Fingerprint {
    uint64_t value = 0x9e3779b97f4a7c15ull;
    // Plain values by their bytes (a pointer: which object it is). Anything holding its content
    // elsewhere (a string) must say what it holds, or a change behind its pointer would go unseen.
    template <class T>
    requires std::is_trivially_copyable_v<T> Fingerprint& Add(const T& v) {
        value = HashBytes(&v, sizeof v, value);
        return *this;
    }
    Fingerprint& Add(std::string_view s) {
        value = HashBytes(s.data(), s.size(), value ^ s.size());
        return *this;
    }
    Fingerprint& Add(const std::string& s) { return Add(std::string_view(s)); }
};

class FrameDamage {
  public:
    // More boxes than this are merged: each box costs one more pass over the frame.
    static constexpr size_t MAX_BOXES = 12;

    // A piece of the frame being described. Pieces sharing a key are taken as one. A `whole`
    // piece is never drawn cut by a box edge: scaled and turned copies sample their source
    // differently when clipped, so a box that reaches one grows over all of it.
    void Add(uint64_t key, uint64_t fingerprint, PixelBox bounds, bool whole = false);
    // The next Finish damages the whole frame (nothing of the kept picture can be trusted).
    void DamageAll() { all_ = true; }

    // The damage of the frame described since the last Finish against the one before, inside
    // width x height, as at most MAX_BOXES boxes (empty: nothing changed). The frame described
    // becomes the one the next is compared with.
    std::vector<PixelBox> Finish(int width, int height);

  private:
    struct Piece {
        uint64_t fingerprint;
        PixelBox bounds;
        bool whole;
    };
    std::unordered_map<uint64_t, Piece> last_, now_;
    bool all_ = true;  // nothing drawn yet
    int width_ = 0, height_ = 0;
};

}  // namespace mb
