/*
 * Lays out the tower at Start, which relies on the manager's Awake having already set the length
 * copied here. A single loop carries a running height and angle upwards, and each platform is
 * placed, then told whether it has a diamond and may have a pad. The height left after the loop
 * sets both the finish line and the pole.
 */
#include "egg/level_generator_egg.h"

#include "egg/game_manager_egg.h"
#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"

namespace mb {

void LevelGeneratorEgg::Start() {
    if (GameManagerEgg* m = manager.Get()) size = m->totalHeight;
    MakeLevel();
}

void LevelGeneratorEgg::MakeLevel() {
    GameObject* stack = parent.Get();
    if (!stack) return;
    Engine& engine = GetEngine();
    Random& random = engine.Module<Runtime>().random;
    platforms_.clear();
    platforms_.reserve(static_cast<size_t>(size));

    float h = startHeight;
    float rot = startRotation;
    bool previousHasDiamond = false;
    for (int i = 0; i < size; ++i) {
        GameObject* made = engine.Instantiate(platform, &stack->GetTransform());
        if (!made) return;
        made->GetTransform().SetLocalPosition({0, h, 0});
        made->GetTransform().SetLocalEulerAngles({0, rot, 0});

        // One chance in three, but never on the first platform or right after another diamond.
        const bool hasDiamond = i > 0 && !previousHasDiamond && random.Range(0, diamondChance) == 0;
        // The first platform and the last three get no pad: with 30 platforms, indices 1 to 26 may
        // have one.
        const bool canHaveBouncePad = i > 0 && i < size - 3;
        if (PlatformEgg* p = made->GetComponent<PlatformEgg>()) {
            p->manager = manager;
            p->SetDiamond(hasDiamond, canHaveBouncePad);
            platforms_.emplace_back(p);
        }
        previousHasDiamond = hasDiamond;

        // The second platform is drawn well away from the first, so the player has to turn.
        const int low = i == 0 ? (rotationMin + rotationMax) / 2 : rotationMin;
        // The first turn is drawn from 65 upwards, later ones from 10; the next draw picks the
        // direction.
        const int b = random.Range(low, rotationMax);
        rot += random.Range(0, 2) == 0 ? static_cast<float>(b) : -static_cast<float>(b);
        h += yOffset;
    }

    if (GameObject* finish = finishLine.Get()) {
        finish->GetTransform().SetParent(&stack->GetTransform(), false);
        // One step above the last platform: 30 steps of 1.4 put it at 42.
        finish->GetTransform().SetLocalPosition({0, h, 0});
    }
    if (GameObject* p = pole.Get()) {
        Vec3 s = p->GetTransform().LocalScale();
        s.y = h;
        p->GetTransform().SetLocalScale(s);
    }
}

}  // namespace mb
