/*
 * Eases the camera rig toward a target height that the egg can push up but not pull down, and
 * jolts the object in cameraTransform around its resting local position for a set time.
 */
#include "egg/camera_controller_egg.h"

#include "platform/engine/display_settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"

namespace mb {

void CameraControllerEgg::Update() {
    if (const GameObject* egg = player.Get()) {
        const float y = egg->GetTransform().Position().y;
        // With offset 2 and the target at 0, an egg at 3 lifts the target to 1, while an egg at 2
        // or lower leaves it alone.
        if (y > target.y + offset) target = {0, y - offset, 0};
    }
    Transform& t = GetTransform();
    const Vec3 toTarget = target - t.Position();
    const float distance = toTarget.Length();
    const float step = movespeed * GetEngine().DeltaTime();
    // Landing on the target stops an overshoot and also keeps a distance of 0 out of the division.
    t.SetPosition(distance <= step ? target : t.Position() + toTarget * (step / distance));
}

Routine CameraControllerEgg::Shake(float duration, float amount) {
    GameObject* cam = cameraTransform.Get();
    if (!cam) co_return;
    const Handle<GameObject> camera(cam);
    const Vec3 rest = cam->GetTransform().LocalPosition();
    Random& random = GetEngine().Module<Runtime>().random;
    const double end = GetEngine().Time() + duration;
    while (GetEngine().Time() < end) {
        // The object may be gone after the wait, so its handle is asked again.
        GameObject* c = camera.Get();
        if (!c) co_return;
        const Vec3 jolt{random.Range(-amount, amount), random.Range(-amount, amount),
                        random.Range(-amount, amount)};
        // With less motion the camera keeps still; the draws stay, so the game plays the same.
        if (!DisplaySettings::Of(GetEngine()).reduceMotion)
            c->GetTransform().SetLocalPosition(rest + jolt);
        co_await NextFrame{};
    }
    if (GameObject* c = camera.Get()) c->GetTransform().SetLocalPosition(rest);
}

}  // namespace mb
