/*
 * Maps a weight to a pose between the empty and full ones; Awake applies it too, so the surface is
 * posed before a weight is set: 50 lies halfway.
 */
#include "cow/cow_milk_surface.h"

#include <algorithm>

namespace mb {

void CowMilkSurface::SetBlendShapeWeight(int index, float weight) {
    if (index != 0) return;
    weight_ = std::clamp(weight, 0.0f, MAX_WEIGHT);
    Apply();
}

float CowMilkSurface::GetBlendShapeWeight(int index) const {
    return index == 0 ? weight_ : 0.0f;
}

void CowMilkSurface::Awake() {
    Apply();
}

void CowMilkSurface::Apply() {
    const float t = weight_ / MAX_WEIGHT;
    GetTransform().SetLocalPosition(Lerp(emptyPosition, fullPosition, t));
    GetTransform().SetLocalScale(Lerp(emptyScale, fullScale, t));
}

}  // namespace mb
