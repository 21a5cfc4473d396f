/*
 * Picks one of this component's own looks by the stored index and paints it again each frame, so a
 * look changed here shows at the next Update.
 */
#include "cow/cow_skin.h"

#include "core/main_prefs.h"
#include "platform/engine/engine.h"
#include "platform/store/prefs.h"

namespace mb {

void CowSkin::Update() {
    const int index =
        GetEngine().Module<Prefs>().GetInt(MainPrefs::PREF_COW_SKIN, MainPrefs::DEFAULT_COW_SKIN);
    if (const CowSkinLook* look = SkinOf(index))
        ApplyCowSkinLook(*look, bodyRenderers, patchRenderers);
}

const CowSkinLook* CowSkin::SkinOf(int index) const {
    // Position is the stored index, so reordering would change the skins players have chosen.
    const CowSkinLook* skins[COW_SKIN_COUNT] = {&DefoutSkin, &Skin1, &Skin2,  &Skin3,
                                                &Skin4,      &Skin5, &Skin6,  &Skin7,
                                                &Skin8,      &Skin9, &Skin10, &Skin11};
    if (index < 0 || index >= COW_SKIN_COUNT) return nullptr;
    return skins[index];
}

}  // namespace mb
