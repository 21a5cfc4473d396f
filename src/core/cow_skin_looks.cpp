/*
 * Holds the fixed table of cow looks and puts one on a cow made of separate mesh renderers. A
 * caller turns an index into a row with FindCowSkinLook, checks for null, and hands the row to
 * ApplyCowSkinLook with the body and patch handles. Table position is the skin's index, so
 * reordering rows changes which look an index means.
 */
#include "core/cow_skin_looks.h"

#include <array>

namespace mb {

namespace {

using P = CowPatchPattern;

// The shop's twelve skins. Each differs from every other in coat, patch colour or pattern, so
// the chosen one is plain to see on the low-poly cow.
constexpr std::array<CowSkinLook, COW_SKIN_COUNT> COW_SKIN_LOOKS = {{
    {"Classic", Color::Rgb(0xF7, 0xF5, 0xF0), Color::Rgb(0x26, 0x24, 0x22), P::Spots},
    {"Jersey", Color::Rgb(0xD9, 0xA0, 0x62), Color::Rgb(0x6B, 0x3F, 0x1F), P::Spots},
    {"Chocolate", Color::Rgb(0x6E, 0x43, 0x26), Color::Rgb(0x6E, 0x43, 0x26), P::Solid},
    {"Strawberry", Color::Rgb(0xFF, 0xC4, 0xD0), Color::Rgb(0xD8, 0x34, 0x4E), P::Spots},
    {"Midnight", Color::Rgb(0x24, 0x24, 0x2B), Color::Rgb(0xF2, 0xF2, 0xF2), P::Alternate},
    {"Golden", Color::Rgb(0xF4, 0xC8, 0x42), Color::Rgb(0xB3, 0x66, 0x1A), P::Spots},
    {"Mint", Color::Rgb(0xA6, 0xEB, 0xC4), Color::Rgb(0x1C, 0x8C, 0x80), P::Spots},
    {"Sky", Color::Rgb(0x9E, 0xCC, 0xFF), Color::Rgb(0x26, 0x40, 0x99), P::Alternate},
    {"Lavender", Color::Rgb(0xC8, 0xA8, 0xF2), Color::Rgb(0x73, 0x33, 0xA6), P::Spots},
    {"Silver", Color::Rgb(0xB8, 0xBD, 0xC7), Color::Rgb(0xB8, 0xBD, 0xC7), P::Solid},
    {"Lime", Color::Rgb(0xC2, 0xF2, 0x4D), Color::Rgb(0x40, 0x8C, 0x1A), P::Alternate},
    {"Galaxy", Color::Rgb(0x33, 0x1F, 0x59), Color::Rgb(0xFF, 0xE6, 0x4D), P::Spots},
}};

bool ShowsPatch(CowPatchPattern pattern, size_t index) {
    switch (pattern) {
        case CowPatchPattern::Spots:
            return true;
        case CowPatchPattern::Alternate:
            return index % 2 == 0;
        case CowPatchPattern::Solid:
            return false;
    }
    // Reached only when the value matches no enumerator; the patch is then shown, as with Spots.
    return true;
}

}  // namespace

const CowSkinLook* FindCowSkinLook(int index) {
    // The sign is tested before the cast below, since a negative int would become a huge size_t.
    if (index < 0 || index >= COW_SKIN_COUNT) return nullptr;
    return &COW_SKIN_LOOKS[static_cast<size_t>(index)];
}

void ApplyCowSkinLook(const CowSkinLook& look, const std::vector<Handle<MeshRenderer>>& body,
                      const std::vector<Handle<MeshRenderer>>& patches) {
    for (const Handle<MeshRenderer>& h : body)
        if (MeshRenderer* r = h.Get()) r->SetColor(look.body);
    for (size_t i = 0; i < patches.size(); ++i) {
        MeshRenderer* r = patches[i].Get();
        // Skipping still advances i, so a dead handle does not shift which patches Alternate
        // shows.
        if (r == nullptr) continue;
        r->SetColor(look.patch);
        // Set for hidden and shown patches alike, so changing from a Solid skin to Spots brings
        // the patches back.
        r->SetEnabled(ShowsPatch(look.pattern, i));
    }
}

}  // namespace mb
