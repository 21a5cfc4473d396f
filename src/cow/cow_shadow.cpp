#include "cow/cow_shadow.h"

namespace mb {

void CowShadow::StartMoveShadowDown() {
    StartRoutine(MoveShadowDown());
}

void CowShadow::StartMoveShadowUp() {
    StartRoutine(MoveShadowUp());
}

// Each move keeps its own height, so a move started while the other runs still ends after its
// own number of frames.
Routine CowShadow::MoveShadowDown() {
    float y = SHADOW_Y;
    shadowCurrentY = y;
    do {
        co_await EndOfFrame{};
        y -= SPEED;
        SetHeight(y);
    } while (y >= SHADOW_Y_MILK);
}

Routine CowShadow::MoveShadowUp() {
    float y = SHADOW_Y_MILK;
    shadowCurrentY = y;
    do {
        co_await EndOfFrame{};
        y += SPEED;
        SetHeight(y);
    } while (y <= SHADOW_Y);
}

void CowShadow::SetHeight(float y) {
    shadowCurrentY = y;
    Transform& t = GetTransform();
    const Vec3 p = t.Position();
    t.SetPosition({p.x, y, p.z});
}

}  // namespace mb
