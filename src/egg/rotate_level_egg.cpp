/*
 * Turns this object about its y axis from the pointer or the arrow keys. A press stores the
 * starting angle and point, and later frames measure from them; the keys act only when the pointer
 * does not.
 */
#include "egg/rotate_level_egg.h"

#include "platform/engine/engine.h"
#include "platform/engine/input.h"

namespace mb {

void RotateLevelEgg::Update() {
    const Input& input = GetEngine().Module<Input>();
    Transform& t = GetTransform();
    if (input.PointerDown()) {
        rotation = 0;
        startRotation = t.LocalEulerAngles();
        startPos = input.PointerDownPosition();
    } else if (input.PointerHeld()) {
        // Dragging from x 300 to x 200 gives 100, which at 0.3 degrees a pixel turns the stack by
        // 30.
        rotation = startPos.x - input.PointerPosition().x;
        t.SetLocalEulerAngles(startRotation + Vec3{0, rotation * sensitivity, 0});
    } else if (input.KeyHeld(KeyCode::Left) != input.KeyHeld(KeyCode::Right)) {
        // A held arrow is a finger dragged steadily that way.
        const float pixels = KEY_DRAG_SPEED * GetEngine().DeltaTime();
        const float way = input.KeyHeld(KeyCode::Left) ? 1.0f : -1.0f;
        t.SetLocalEulerAngles(t.LocalEulerAngles() + Vec3{0, way * pixels * sensitivity, 0});
    }
}

}  // namespace mb
