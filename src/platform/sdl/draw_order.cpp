#include "platform/sdl/draw_order.h"

#include <algorithm>

namespace mb {

namespace {

bool SameObject(const DrawKey& x, const DrawKey& y) {
    return x.layer == y.layer && x.groundTop == y.groundTop && x.groundArea == y.groundArea &&
           x.objectDepth == y.objectDepth;
}

bool ObjectBefore(const DrawKey& x, const DrawKey& y) {
    if (x.layer != y.layer) return x.layer < y.layer;
    if (x.groundTop != y.groundTop) return x.groundTop < y.groundTop;
    if (x.groundArea != y.groundArea) return x.groundArea < y.groundArea;
    return x.objectDepth < y.objectDepth;
}

bool TriangleBefore(const DrawKey& x, const DrawKey& y) {
    if (x.depth != y.depth) return x.depth < y.depth;
    return x.index < y.index;
}

}  // namespace

bool DrawsBefore(const DrawKey& x, const DrawKey& y) {
    if (!SameObject(x, y)) return ObjectBefore(x, y);
    return TriangleBefore(x, y);
}

void SortBackToFront(std::span<DrawKey> keys, DrawOrderScratch& scratch) {
    using Group = DrawOrderScratch::Group;
    // Runs of keys that share an object part, each sorted on its own.
    std::vector<Group>& groups = scratch.groups;
    groups.clear();
    for (uint32_t k = 0; k < keys.size(); ++k) {
        if (k == 0 || !SameObject(keys[k], keys[k - 1])) groups.push_back({k, k});
        groups.back().end = k + 1;
    }
    for (const Group& g : groups)
        std::sort(keys.begin() + g.begin, keys.begin() + g.end, TriangleBefore);
    // The runs in object order; among equal objects, the one added first leads.
    std::sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
        if (ObjectBefore(keys[a.begin], keys[b.begin])) return true;
        return !ObjectBefore(keys[b.begin], keys[a.begin]) && a.begin < b.begin;
    });
    std::vector<DrawKey>& sorted = scratch.sorted;
    sorted.clear();
    sorted.reserve(keys.size());
    for (size_t g = 0; g < groups.size();) {
        // Runs with the same object part (two objects at one depth, or one object's triangles
        // added apart) interleave by their triangles' depths.
        size_t last = g + 1;
        while (last < groups.size() && SameObject(keys[groups[g].begin], keys[groups[last].begin]))
            ++last;
        const size_t from = sorted.size();
        for (size_t i = g; i < last; ++i)
            sorted.insert(sorted.end(), keys.begin() + groups[i].begin,
                          keys.begin() + groups[i].end);
        if (last - g > 1) std::sort(sorted.begin() + from, sorted.end(), TriangleBefore);
        g = last;
    }
    std::copy(sorted.begin(), sorted.end(), keys.begin());
}

}  // namespace mb
