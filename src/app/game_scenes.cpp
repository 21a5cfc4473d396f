#include "app/game_main.h"
#include "app/showcase_scene.h"
#include "core/main_scene.h"

namespace mb {

void RegisterGameScenes(Engine& engine) {
    RegisterMainScene(engine);
    // Every drawable kind on one screen, for looking at the renderer: --scene Showcase.
    RegisterShowcaseScene(engine);
}

}  // namespace mb
