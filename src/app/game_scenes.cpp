#include "app/game_scenes.h"
#include "app/showcase_scene.h"
#include "coop/coop.h"
#include "egg/egg_scene.h"
#include "farm/farm.h"
#include "puzzle/pz_scenes.h"
#include "walk/walk.h"
#include "xo/xo.h"
#include "yard/main_scene.h"

namespace mb {

namespace {
constexpr int SHOWCASE_BUILD_INDEX = 100;  // after every scene of the game
}

void RegisterGameScenes(Engine& engine) {
    RegisterMainScene(engine);
    RegisterCoopScene(engine);
    RegisterWalkScene(engine);
    RegisterFarmScene(engine);
    RegisterEggScene(engine);
    RegisterPuzzleScenes(engine);
    RegisterXOPanel(engine);
    // Every drawable kind on one screen, for looking at the renderer: --scene Showcase.
    RegisterShowcaseScene(engine, SHOWCASE_BUILD_INDEX);
}

}  // namespace mb
