// What the canvas files share: the structure epoch and the layout math.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/canvas.h"

namespace mb {

// Bumped whenever a canvas component is enabled or disabled anywhere: the canvases then rebuild
// their node lists. Changes that keep the component set (moves, reorders, activation of plain
// objects) are caught by each canvas's walk instead.
extern uint64_t g_structureEpoch;

inline constexpr Rect REFERENCE_RECT{0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT};

// --- Layout math ---

// A node's inner space: its unscaled layout rect, and the map from that space to the canvas
// (canvas = offset + scale * inner). Children lay out against `layout`.
struct RectMath {
    struct Space {
        Rect layout = REFERENCE_RECT;
        Vec2 scale{1, 1};
        Vec2 offset;
    };

    static Space Child(const Space& parent, const RectTransform& rt, Vec3 localScale) {
        const Rect& p = parent.layout;
        const float minX = p.x + rt.anchorMin.x * p.width, maxX = p.x + rt.anchorMax.x * p.width;
        const float minY = p.y + rt.anchorMin.y * p.height, maxY = p.y + rt.anchorMax.y * p.height;
        const float w = maxX - minX + rt.sizeDelta.x, h = maxY - minY + rt.sizeDelta.y;
        const float px = minX + (maxX - minX) * rt.pivot.x + rt.anchoredPosition.x;
        const float py = minY + (maxY - minY) * rt.pivot.y + rt.anchoredPosition.y;
        Space s;
        s.layout = {px - rt.pivot.x * w, py - rt.pivot.y * h, w, h};
        // Scaling about the pivot (px, py), then the parent's map.
        s.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
        s.offset = {parent.offset.x + parent.scale.x * px * (1 - localScale.x),
                    parent.offset.y + parent.scale.y * py * (1 - localScale.y)};
        return s;
    }

    static Rect World(const Space& s) {
        float x0 = s.offset.x + s.scale.x * s.layout.x;
        float x1 = s.offset.x + s.scale.x * (s.layout.x + s.layout.width);
        float y0 = s.offset.y + s.scale.y * s.layout.y;
        float y1 = s.offset.y + s.scale.y * (s.layout.y + s.layout.height);
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // Walks up to the canvas (or the topmost UI ancestor) and back down.
    static Space SpaceOf(const RectTransform& rt) {
        constexpr size_t MAX_INLINE = 32;
        std::array<const RectTransform*, MAX_INLINE> inlineChain;
        std::vector<const RectTransform*> deepChain;
        size_t count = 0;
        for (const RectTransform* at = &rt; at;
             at = at->canvas_.Alive() ? nullptr : at->ParentRect()) {
            if (count < MAX_INLINE)
                inlineChain[count] = at;
            else {
                if (deepChain.empty()) deepChain.assign(inlineChain.begin(), inlineChain.end());
                deepChain.push_back(at);
            }
            ++count;
        }
        auto chain = [&](size_t i) { return count <= MAX_INLINE ? inlineChain[i] : deepChain[i]; };
        Space s;
        for (size_t i = count; i-- > 0;) {
            const RectTransform* at = chain(i);
            if (at->canvas_.Alive()) continue;  // the canvas itself is the reference rect
            s = Child(s, *at, at->GetGameObject().GetTransform().LocalScale());
        }
        return s;
    }
};

}  // namespace mb
