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

struct Group {
    uint32_t begin, end;  // in the keys as given
};

}  // namespace

bool DrawsBefore(const DrawKey& x, const DrawKey& y) {
    if (!SameObject(x, y)) return ObjectBefore(x, y);
    return TriangleBefore(x, y);
}

void SortBackToFront(std::span<DrawKey> keys, std::vector<DrawKey>& scratch) {
    // Runs of keys that share an object part, each sorted on its own.
    std::vector<Group> groups;
    for (uint32_t k = 0; k < keys.size(); ++k) {
        if (k == 0 || !SameObject(keys[k], keys[k - 1])) groups.push_back({k, k});
        groups.back().end = k + 1;
    }
    for (const Group& g : groups)
        std::sort(keys.begin() + g.begin, keys.begin() + g.end, TriangleBefore);
    // The runs in object order; among equal objects, the one added first leads.
    std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
        return ObjectBefore(keys[a.begin], keys[b.begin]);
    });
    scratch.clear();
    scratch.reserve(keys.size());
    for (size_t g = 0; g < groups.size();) {
        // Runs with the same object part (two objects at one depth, or one object's triangles
        // added apart) interleave by their triangles' depths.
        size_t last = g + 1;
        while (last < groups.size() && SameObject(keys[groups[g].begin], keys[groups[last].begin]))
            ++last;
        const size_t from = scratch.size();
        for (size_t i = g; i < last; ++i)
            scratch.insert(scratch.end(), keys.begin() + groups[i].begin,
                           keys.begin() + groups[i].end);
        if (last - g > 1) std::sort(scratch.begin() + from, scratch.end(), TriangleBefore);
        g = last;
    }
    std::copy(scratch.begin(), scratch.end(), keys.begin());
}

}  // namespace mb
