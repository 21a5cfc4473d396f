/*
 * Gives puzzle scenes their common life cycle, canvas and exits. A controller's Awake makes the
 * services object if it is missing, and its Start saves the store and asks for music through the
 * source on that object. The object survives scene loads within the puzzle, so the way home has to
 * destroy it by hand. Moves between puzzle scenes go through the fader, while going home waits for
 * dialogs to close and loads behind the loading overlay.
 */
#include "puzzle/pz_scene_root.h"

#include "core/banner_space.h"
#include "core/game_switcher_operations.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "puzzle/puzzle_prefs.h"
#include "puzzle/pz_dialog_content.h"
#include "puzzle/pz_screen_fader.h"
#include "puzzle/pz_sound.h"
#include "puzzle/pz_toast.h"
#include "puzzle/pz_ui_kit.h"
#include "ui/loading_overlay.h"
#include "ui/ui_kit.h"

namespace mb {

// --- Controller base ---

void PZBaseController::Awake() {
    // Has to come before Start, because PlayScene finds no source to play through until the
    // services object exists.
    EnsureGameMaster(GetEngine());
    numofEnterScene = CountSceneEntry(PuzzlePrefs::Of(GetEngine()), sceneName);
}

void PZBaseController::Start() {
    PuzzlePrefs::Of(GetEngine()).Save();
    PZMusic::PlayScene(GetEngine(), music);
}

void PZBaseController::OnApplicationFocus(bool hasFocus) {
    // Saves on losing focus because a mobile system may end a paused app without the quit
    // callback.
    if (hasFocus) return;
    Log("On Application Pause");
    PuzzlePrefs::Of(GetEngine()).Save();
}

void PZBaseController::OnApplicationQuit() {
    PuzzlePrefs::Of(GetEngine()).Save();
}

void EnsureGameMaster(Engine& engine) {
    // Found by name, so a later puzzle scene reuses the object and keeps its running tune.
    if (engine.Find(PZNames::GAME_MASTER)) return;
    GameObject& master = engine.CreateObject(std::string(PZNames::GAME_MASTER));
    // Above the scene canvas, which sorts at 10, so the fade covers its dialogs too.
    master.AddComponent<Canvas>().sortingOrder = 60;
    GameObject& cover = master.CreateChild("Screen_Fader");
    cover.AddComponent<RectTransform>().Stretch();
    Image& image = cover.AddComponent<Image>("", pz_look::SKY_TOP);
    image.SetEnabled(false);  // shown only while fading: it keeps presses off the screen
    // The animator goes on before the fader, whose Awake looks for one on the same object.
    cover.AddComponent<Animator>(PZScreenFader::Controller());
    cover.AddComponent<PZScreenFader>().image = &image;
    PZMusic::AddSource(master);
    engine.DontDestroyOnLoad(master);
}

// --- Home ---

void PZGoHome::GoHome() {
    // The flag is not cleared again, so a second press during the wait or the load does nothing.
    if (leaving_) return;
    leaving_ = true;
    PZSound::Play(GetEngine(), PZSoundKind::Button);
    // The coins a solve paid are in the store already; make everything durable first.
    PuzzlePrefs::Of(GetEngine()).Save();
    PZDialogController* dialogs = PZDialogController::instance.Get();
    if (dialogs && dialogs->StackSize() > 0) {
        dialogs->CloseCurrentDialog();
        StartRoutine(IGoHome());
        return;
    }
    Leave();
}

void PZGoHome::Leave() {
    if (GameObject* overlay = loadingObj.Get()) overlay->SetActive(true);
    Engine& engine = GetEngine();
    engine.LoadScene(PZNames::HOME_SCENE, LoadMode::Single);
    // It was marked to outlive loads, so without this the tune and the fader would follow the
    // player home.
    if (GameObject* master = engine.Find(PZNames::GAME_MASTER)) engine.Destroy(*master);
}

Routine PZGoHome::IGoHome() {
    // Waits for the stack to empty, not just for the close call; a dialog controller that is gone
    // counts as closed.
    co_await WaitUntil([]() {
        const PZDialogController* d = PZDialogController::instance.Get();
        return !d || d->StackSize() == 0;
    });
    Leave();
}

void PZButtonGotoScene::Update() {
    if (!useKeyCode) return;
    const PZDialogController* d = PZDialogController::instance.Get();
    // With a dialog controller present, it decides whether the back key is free for leaving;
    // without one the raw key press is enough.
    const bool free = d ? d->BackKeyFree() : GetEngine().Module<Input>().BackKeyDown();
    if (free) OnButtonClick();
}

void PZButtonGotoScene::OnButtonClick() {
    PZSound::Play(GetEngine(), PZSoundKind::Button);
    useKeyCode = false;  // once: the scene is on its way out
    PZLoadScene(GetEngine(), sceneIndex, useScreenFader);
}

// --- Canvas ---

GameObject& BuildPZHeader(GameObject& content, GameObject& root, float drop) {
    RectTransform& header = AddBannerHeader(content);
    GameObject& bar = header.GetGameObject().CreateChild("Header_Content");
    auto& rt = bar.AddComponent<RectTransform>();
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0, 1};
    rt.sizeDelta = {0, REFERENCE_HEIGHT};
    // Reuses operations already on the root, so the header and other users share one component.
    auto* ops = root.GetComponent<GameSwitcherOperations>();
    if (!ops) ops = &root.AddComponent<GameSwitcherOperations>();
    auto& banner = root.AddComponent<BannerPositionMiniGame>();
    banner.gameSwitcherOperations = ops;
    banner.rectHeaders = {&header};
    // A drop of 120 gives -120, which moves the bar down.
    banner.headerY = -drop;
    return bar;
}

PZCanvasParts BuildPZCanvas(Scene& scene) {
    // The YesNo template stands for the whole set: if it is registered, the others are taken to be
    // as well.
    if (!scene.GetEngine().HasTemplate(PZDialogTemplateName(DialogType::YesNo)))
        RegisterPZDialogTemplates(scene.GetEngine());
    PZCanvasParts parts;
    GameObject& canvas = scene.CreateObject(std::string(PZNames::CANVAS));
    canvas.AddComponent<Canvas>().sortingOrder = 10;
    parts.canvas = &canvas;
    PZAddBackground(canvas);
    GameObject& content = canvas.CreateChild("Content");
    content.AddComponent<RectTransform>().Stretch();
    parts.content = &content;

    // Children are made from back to front: the dimmer over the content, the dialogs over the
    // dimmer, the loading overlay last. Reordering them would change what covers what.
    GameObject& dim = canvas.CreateChild("Dialog_Overlay");
    dim.AddComponent<RectTransform>().Stretch();
    Image& dimImage = dim.AddComponent<Image>("", pz_look::DIM);
    dim.AddComponent<PZDialogOverlay>().overlay = &dimImage;

    GameObject& area = canvas.CreateChild(std::string(PZNames::DIALOGS));
    area.AddComponent<RectTransform>().Stretch();
    auto& dialogs = area.AddComponent<PZDialogController>();
    // Slots are indexed by the enum's value, so DialogType has to run from 0 without gaps up to
    // DIALOG_TYPE_COUNT.
    for (int t = 0; t < DIALOG_TYPE_COUNT; ++t)
        dialogs.baseDialogs[t] = PZDialogTemplateName(static_cast<DialogType>(t));
    parts.dialogs = &dialogs;
    AddPZToast(canvas);
    parts.loading = &BuildLoadingOverlay(canvas, PZNames::LOADING);

    // PZSound::Play looks this object up by name; a scene without it stays silent.
    GameObject& audio = scene.CreateObject(std::string(PZSound::SOURCE_OBJECT));
    audio.AddComponent<AudioSource>();
    return parts;
}

}  // namespace mb
