/*
 * Moves the egg scene's small effects frame by frame, scaled by DeltaTime so that speeds do not
 * depend on the frame rate.
 */
#include "egg/egg_effects.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"

namespace mb {

void PlusTextEgg::Start() {
    GetEngine().Destroy(GetGameObject(), lifetime);
}

void PlusTextEgg::Update() {
    // At the default 1.5 units per second and 0.8 s of life, the text rises 1.2 units.
    GetTransform().Translate({0, movespeed * GetEngine().DeltaTime(), 0});
}

// Done after the Update moves, so the label is placed from this frame's position.
void PlusTextEgg::LateUpdate() {
    const Camera* camera = Camera::Main(GetEngine());
    if (!camera) return;
    GetTransform().SetRotation(camera->GetTransform().Rotation());
    if (RectTransform* r = label.Get()) {
        const Vec3 s = camera->WorldToScreenPoint(GetTransform().Position());
        r->anchoredPosition = ScreenToCanvasPoint(ScreenOf(GetEngine()), {s.x, s.y});
    }
}

void RotateEgg::Update() {
    GetTransform().Rotate(rotation * GetEngine().DeltaTime());
}

void CoinRotationEgg::Start() {
    SpeedRotation = GetEngine().Module<Runtime>().random.Range(SPEED_MIN, SPEED_MAX);
}

void CoinRotationEgg::Update() {
    GetTransform().Rotate({0, SpeedRotation * GetEngine().DeltaTime(), 0});
}

}  // namespace mb
