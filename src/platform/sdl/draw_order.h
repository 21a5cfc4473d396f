// The back-to-front order of a camera's triangles: by layer, then the ground's height and area,
// then whole objects by depth, then each object's own triangles by depth, then the order they
// were added. An object's triangles share everything but their own depth, so they are sorted as
// a group: the same order as sorting every triangle by the whole key, for far fewer comparisons.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mb {

struct DrawKey {
    uint8_t layer;
    float groundTop, groundArea, objectDepth, depth;  // area and depths negated: far first
    uint32_t index;
};

// Sorts `keys` (given in the order added, each a run of its object's triangles) back to front.
// `scratch` is working space kept between calls.
void SortBackToFront(std::span<DrawKey> keys, std::vector<DrawKey>& scratch);

// The order as one sort over whole keys makes it (what SortBackToFront must match).
bool DrawsBefore(const DrawKey& x, const DrawKey& y);

}  // namespace mb
