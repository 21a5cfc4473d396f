// The looks of the shop's twelve cow skins, by skin index, and how a cow built from primitives
// wears one: the main scene's cow and the side scenes' cows dress from this one table.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/appearance.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace mb {

// Which of the cow's patch renderers a skin shows.
enum class CowPatchPattern {
    Spots,      // every patch
    Alternate,  // every other patch (0, 2, 4, ...)
    Solid,      // none: one plain coat
};

struct CowSkinLook {
    std::string_view name;
    Color body;
    Color patch;
    CowPatchPattern pattern = CowPatchPattern::Spots;
};

inline constexpr int COW_SKIN_COUNT = 12;

// The look of skin `index`, or nullptr when the index is not one of the twelve.
const CowSkinLook* FindCowSkinLook(int index);

// Colours the body renderers and shows the patches the look's pattern asks for, in its colour.
// Dead handles are skipped.
void ApplyCowSkinLook(const CowSkinLook& look, const std::vector<Handle<MeshRenderer>>& body,
                      const std::vector<Handle<MeshRenderer>>& patches);

}  // namespace mb
