// Dresses a cow built from primitives in the skin chosen in the shop: every frame it reads the
// skin index from the settings store and colours the cow's body and patch renderers with that
// skin's look. The twelve looks (index 0-11) are one table in cow_skin.cpp.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/appearance.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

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

class CowSkin : public Component {
  public:
    // Set by the scene builder: the coat and the patches of this cow.
    std::vector<Handle<MeshRenderer>> bodyRenderers;
    std::vector<Handle<MeshRenderer>> patchRenderers;

    // One look per skin index, from the table unless the scene changes them.
    CowSkinLook DefoutSkin = *FindCowSkinLook(0);
    CowSkinLook Skin1 = *FindCowSkinLook(1);
    CowSkinLook Skin2 = *FindCowSkinLook(2);
    CowSkinLook Skin3 = *FindCowSkinLook(3);
    CowSkinLook Skin4 = *FindCowSkinLook(4);
    CowSkinLook Skin5 = *FindCowSkinLook(5);
    CowSkinLook Skin6 = *FindCowSkinLook(6);
    CowSkinLook Skin7 = *FindCowSkinLook(7);
    CowSkinLook Skin8 = *FindCowSkinLook(8);
    CowSkinLook Skin9 = *FindCowSkinLook(9);
    CowSkinLook Skin10 = *FindCowSkinLook(10);
    CowSkinLook Skin11 = *FindCowSkinLook(11);

    // Reads the store every frame, so a skin written by any scene shows on the next frame; an
    // index outside 0-11 leaves the cow as it is.
    void Update() override;

  private:
    const CowSkinLook* SkinOf(int index) const;
};

}  // namespace mb
