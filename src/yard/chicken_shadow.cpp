/*
 * Pins y after Update while x and z come from the followed chicken or the object itself; without a
 * chicken, the shadow stays put.
 */
#include "yard/chicken_shadow.h"

namespace mb {

void ChickenShadow::LateUpdate() {
    const GameObject* chicken = transformChicken.Get();
    if (chicken == nullptr) return;
    const Vec3 p = chicken->GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({p.x, y, p.z});
}

void ShadowChicken::LateUpdate() {
    const Vec3 p = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({p.x, y, p.z});
}

}  // namespace mb
