/*
 * Assembles the egg scene and wires it together. RegisterEggScene hands the builder to the engine;
 * when it runs, templates and forms are registered first, then the world and canvas are built, and
 * their parts are passed to the components on one root object. Those components keep pointers to
 * one another, so each has to be added before another is given its address.
 */
#include "egg/egg_scene.h"

#include "core/banner_space.h"
#include "core/game_switcher_operations.h"
#include "egg/egg_content.h"
#include "egg/game_manager_egg.h"
#include "egg/level_generator_egg.h"
#include "egg/main_egg.h"
#include "egg/main_prefs_egg.h"
#include "egg/player_settings.h"
#include "platform/engine/audio.h"

namespace mb {

namespace {

using N = MainPrefsEgg;

void BuildEggScene(Scene& scene) {
    Engine& engine = scene.GetEngine();
    RegisterEggTemplates(engine);
    RegisterEggForms(engine);

    GameObject& root = scene.CreateObject(std::string(N::ROOT));
    root.AddComponent<PlayerSettings>();
    // Added ahead of the world because BuildEggWorld needs its startRotation; the rest of its
    // fields wait until the world and the game manager exist.
    LevelGeneratorEgg& generator = root.AddComponent<LevelGeneratorEgg>();
    const EggWorldParts world = BuildEggWorld(scene, generator.startRotation);
    const EggCanvasParts ui = BuildEggCanvas(scene);

    root.AddComponent<GameSwitcherOperations>();
    GameManagerEgg& game = root.AddComponent<GameManagerEgg>();
    game.title = ui.title;
    game.finishLine = world.finishLine;
    game.player = world.egg;
    game.progressIndicator = ui.progressIndicator;
    game.holdToRotate = ui.holdToRotate;
    game.progressBar = ui.progressBar;
    game.backgroundOverlay = world.overlay;
    game.backgroundParticles = world.backgroundParticles;
    game.backgroundAlphaSpeed = 0.25f;
    game.confetti = world.confetti;
    game.leftCircle = ui.leftCircle;
    game.rightCircle = ui.rightCircle;
    game.leftText = ui.leftText;
    game.rightText = ui.rightText;
    game.rightBackground = ui.rightBackground;
    // A template name, not an object: the effect has to be registered under it.
    game.plusEffect = std::string(N::TEMPLATE_PLUS);
    game.levelDoneText = ui.levelDone;
    const AudioClips& clips = engine.Module<AudioClips>();
    game.jumpAudio = &root.CreateChild("Jump_Audio").AddComponent<AudioSource>(clips.Get("jump"));
    game.victory =
        &root.CreateChild("Victory_Audio").AddComponent<AudioSource>(clips.Get("victory"));
    game.tapToRestart = ui.tapToRestart;
    game.tapToContinue = ui.tapToContinue;
    game.loadingObj = ui.loading;
    game.textEggCoins = ui.coins;
    game.textEggScore = ui.score;
    for (Animator* a : ui.buttons) game.animatorsButtons.emplace_back(a);
    // The progress row shares the title's place, so it starts hidden.
    ui.progressIndicator->SetActive(false);
    ui.rightBackground->SetActive(false);

    generator.platform = std::string(N::TEMPLATE_PLATFORM);
    generator.parent = world.stack;
    generator.pole = world.pole;
    generator.finishLine = world.finishLine;
    generator.manager = &game;

    root.AddComponent<AudioManagerEgg>();
    FormsManagerEgg& forms = root.AddComponent<FormsManagerEgg>();
    forms.parentCanvasForms = ui.formsArea;
    forms.formTemplates[FormsManagerEgg::FORM_GO_HOME] = std::string(N::FORM_GO_HOME);
    EventsManagerEgg& events = root.AddComponent<EventsManagerEgg>();
    MainEgg& main = root.AddComponent<MainEgg>();
    main.gameManager = &game;
    main.formsManager = &forms;
    main.eventsManager = &events;
    main.canvas = ui.canvas;
    BannerAdMiniGame& banner = root.AddComponent<BannerAdMiniGame>();
    // Title, progress and counters hang under this header and move with it; the prompts, back
    // button and forms are on the canvas itself and stay put.
    banner.transformHeader = ui.header;
    banner.y = BANNER_ROOM;
    main.bannerAdMiniGame = &banner;
}

}  // namespace

void RegisterEggScene(Engine& engine) {
    engine.RegisterScene("Egg", EGG_BUILD_INDEX, BuildEggScene);
}

}  // namespace mb
