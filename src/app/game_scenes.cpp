#include "app/game_main.h"
#include "app/showcase_scene.h"

namespace mb {

void RegisterGameScenes(Engine& engine) {
    RegisterShowcaseScene(engine);
}

}  // namespace mb
