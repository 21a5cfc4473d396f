/*
 * Assembles the coop scene and registers it with the engine. The room and the canvas are built
 * first and come back as structs of pointers; the managers are then added to one root object and
 * given the parts they work on. MainCoop ends up holding the links to the game, audio, hint,
 * events and forms managers. The order matters, since later steps use what earlier ones made.
 */
#include "coop/audio_manager_coop.h"
#include "coop/chicken_in_nest_animations.h"
#include "coop/coop.h"
#include "coop/coop_content.h"
#include "coop/events_manager_coop.h"
#include "coop/forms_manager_coop.h"
#include "coop/game_manager_coop.h"
#include "coop/hint_coop.h"
#include "coop/main_coop.h"
#include "coop/main_prefs_coop.h"
#include "core/banner_space.h"
#include "core/game_sounds.h"
#include "core/game_switcher_operations.h"
#include "platform/engine/audio.h"

namespace mb {

namespace {

using P = MainPrefsCoop;

// Each source gets a child object of its own, with its own volume; the intro source alone loops.
AudioManagerCoop& WireAudio(GameObject& root) {
    AudioManagerCoop& audio = root.AddComponent<AudioManagerCoop>();
    AudioSource& src = root.CreateChild("Audio_One_Shot").AddComponent<AudioSource>();
    src.volume = CharacterAudioManager::VOLUME_ONE_SHOT;
    AudioSource& intro = root.CreateChild("Audio_Intro_Loop").AddComponent<AudioSource>();
    intro.loop = true;
    intro.volume = CharacterAudioManager::VOLUME_AMBIENCE;
    audio.audioSrc = &src;
    audio.audioSrcIntroLoop = &intro;
    audio.UseCoopClips(root.GetEngine().Module<AudioClips>());
    return audio;
}

// The component sits on the holder, while the panel it works with is a separate object. The holder
// must exist, as it is dereferenced at once.
HintCoop& WireHint(const CoopCanvasParts& canvas) {
    GameObject& holder = *canvas.hintHolder;
    HintCoop& hint = holder.AddComponent<HintCoop>();
    hint.hint = canvas.hintPanel;
    hint.hintIcon = canvas.hintIcon;
    hint.hintText = canvas.hintText;
    hint.hintAnimator = canvas.hintAnimator;
    AudioSource& sound = holder.AddComponent<AudioSource>();
    sound.clip = holder.GetEngine().Module<AudioClips>().Get("hint");
    hint.audioHint = &sound;
    return hint;
}

// Maps each form number to a template name; a name works only if RegisterCoopFormTemplates has
// registered it.
void WireForms(FormsManagerCoop& forms, const CoopCanvasParts& canvas, HintCoop& hint) {
    forms.parentCanvasForms = canvas.forms;
    forms.formTemplates[FormsManagerCoop::FORM_GO_HOME] = CoopForms::TEMPLATE_GO_HOME;
    forms.formTemplates[FormsManagerCoop::FORM_BUY_CHICKEN] = CoopForms::TEMPLATE_BUY_CHICKEN;
    forms.formTemplates[FormsManagerCoop::FORM_SELL_EGGS] = CoopForms::TEMPLATE_SELL_EGGS;
    forms.formTemplates[FormsManagerCoop::FORM_HINT_COOP_PLAY] = CoopForms::TEMPLATE_HINT_COOP_PLAY;
    forms.hint = &hint;
}

void BuildCoopScene(Scene& scene) {
    CoopWorldParts world = BuildCoopWorld(scene);
    CoopCanvasParts canvas = BuildCoopCanvas(scene);

    GameObject& root = scene.CreateObject(std::string(P::ROOT));
    MainCoop& main = root.AddComponent<MainCoop>();
    GameManagerCoop& manager = root.AddComponent<GameManagerCoop>();
    manager.textCoins = canvas.textCoins;
    manager.textEggs = canvas.textEggs;
    manager.animatorEggsLeftRight = canvas.animatorEggs;
    manager.transformChickensInCoop = world.chickensInCoop;
    manager.transformChickensInNest = world.chickensInNest;
    manager.transformBuyChichenPlaces = world.buyPlaces;
    manager.transformEggTarget = world.eggTarget;
    manager.loadingObj = canvas.loading;
    // Links both ways: each hen learns its manager, and the manager lists the hens in nest order,
    // so nest 5 is at index 4.
    for (ChickenInNestAnimations* chicken : world.chickens) {
        chicken->gameManager = &manager;
        manager.chickenInNestAnimations.emplace_back(chicken);
    }
    main.gameManager = &manager;
    main.audioManager = &WireAudio(root);
    main.hint = &WireHint(canvas);

    EventsManagerCoop& events = root.AddComponent<EventsManagerCoop>();
    events.BindButtons(*canvas.canvas);
    main.eventsManager = &events;
    FormsManagerCoop& forms = root.AddComponent<FormsManagerCoop>();
    // Needs `main.hint`, so WireHint has to run before this.
    WireForms(forms, canvas, *main.hint.Get());
    main.formsManager = &forms;
    main.bannerAdMiniGame = &root.AddComponent<GameSwitcherOperations>();
    BannerAdMiniGame& space = root.AddComponent<BannerAdMiniGame>();
    space.transformHeader = canvas.header;
    space.y = BANNER_ROOM;
    main.bannerSpace = &space;
}

}  // namespace

void RegisterCoopScene(Engine& engine) {
    auto& clips = engine.Module<AudioClips>();
    // Fills the clip store only when it is empty, so clips already registered are not added a
    // second time.
    if (clips.Count() == 0) RegisterGameClips(clips);
    RegisterCoopEggTemplates(engine);
    RegisterCoopFormTemplates(engine);
    // Passes BuildCoopScene as a callback; the templates are registered before it, ready for when
    // the scene is built.
    engine.RegisterScene(std::string(COOP_SCENE), COOP_SCENE_BUILD_INDEX, BuildCoopScene);
}

}  // namespace mb
