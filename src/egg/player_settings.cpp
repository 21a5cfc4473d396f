#include "egg/player_settings.h"

#include "platform/engine/engine.h"

namespace mb {

void PlayerSettings::Awake() {
    // While a scene is being built it is not yet the active one: its own scene is the one to set.
    Scene* scene = GetGameObject().GetScene();
    if (!scene) return;
    if (scene->Name() == "Egg") {
        scene->gravity = {0, -30, 0};
        scene->fixedTimeStep = 0.01f;
    } else if (scene->Name() == "Main") {
        scene->gravity = {0, -9.81f, 0};
        scene->fixedTimeStep = 0.02f;
    }
}

}  // namespace mb
