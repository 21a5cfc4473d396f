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

// Working space of the sort, kept between frames so a frame allocates nothing.
struct DrawOrderScratch {
    struct Group {
        uint32_t begin, end;  // in the keys as given
    };
    std::vector<Group> groups;
    std::vector<DrawKey> sorted;
};

// Sorts `keys` (given in the order added, each a run of its object's triangles) back to front.
void SortBackToFront(std::span<DrawKey> keys, DrawOrderScratch& scratch);

// The order as one sort over whole keys makes it (what SortBackToFront must match).
bool DrawsBefore(const DrawKey& x, const DrawKey& y);

}  // namespace mb
