// Dresses a cow built from primitives in the skin chosen in the shop: every frame it reads the
// skin index from the settings store and colours the cow's body and patch renderers with that
// skin's look. The twelve looks (index 0-11) are one table in core, where the side scenes read
// it too.
#pragma once

#include <vector>

#include "core/cow_skin_looks.h"
#include "platform/engine/appearance.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace mb {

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
