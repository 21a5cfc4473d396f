// The world map: four world buttons with their progress, the way home and, on the back key, the
// quit dialog.
#include <string>

#include "platform/engine/animator.h"
#include "platform/engine/input.h"
#include "puzzle/puzzle_const.h"
#include "puzzle/puzzle_play.h"
#include "puzzle/puzzle_prefs.h"
#include "puzzle/pz_movers.h"
#include "puzzle/pz_scene_root.h"
#include "puzzle/pz_scenes.h"
#include "puzzle/pz_screen_fader.h"
#include "puzzle/pz_sound.h"
#include "puzzle/pz_ui_kit.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using ui_kit::AddImage;
using ui_kit::AddText;

// The map's controller: the world buttons' texts and the back key.
class PZWorldMap : public PZBaseController {
  public:
    // Indexed by world number minus one. BuildWorldMap fills the handles while it makes the cards,
    // and Start writes through them.
    Handle<Text> progress[Const::WORLD_COUNT];

    // Replaces the placeholder texts with the stored progress, after the base controller's own
    // start. A world whose handle is empty is passed over.
    void Start() override {
        PZBaseController::Start();
        EncryptedStore& store = PuzzlePrefs::Of(GetEngine());
        for (int w = 1; w <= Const::WORLD_COUNT; ++w)
            if (Text* t = progress[w - 1].Get()) t->text = WorldProgressText(store, w);
    }

    // Asks the dialog controller each frame whether the back key is free for the map to use. With
    // no live controller nothing opens.
    void Update() override {
        PZDialogController* d = PZDialogController::instance.Get();
        if (d && d->BackKeyFree()) d->ShowDialog(DialogType::QuitGame, DialogShow::REPLACE_CURRENT);
    }

    // The world is stored in PZGameState before the level list is requested, so the choice is
    // already in place when that scene is built.
    void OpenWorld(int world) {
        GetEngine().Module<PZGameState>().chosenWorld = world;
        PZSound::Play(GetEngine(), PZSoundKind::Button);
        PZLoadScene(GetEngine(), PuzzleScenes::LEVEL_LIST, true);
    }
};

// A little cluster of hexagons in the world's colour: the world's badge.
void AddHexCluster(GameObject& parent, Rect r, Color color) {
    // Offsets in the table count in thirds of the badge's width, and the 0.4 added to y lifts the
    // lowest hexagon, at -0.4, to the badge's bottom edge. In a badge of 170 a third is about
    // 56.7, which puts the centre hexagon at about (56.7, 56.7).
    const float s = r.width / 3;
    const Vec2 at[] = {{1, 1.6f},     {0.13f, 1.1f}, {1.87f, 1.1f}, {0.13f, 0.1f},
                       {1.87f, 0.1f}, {1, 0.6f},     {1, -0.4f}};
    int i = 0;
    for (Vec2 a : at) {
        // Entry 5 is the centre and turns white. The others go 0, 15 or 30 percent of the way to
        // white by their index, so neighbours can be told apart; reordering the table would move
        // the white one.
        const Color c = i == 5 ? pz_look::WHITE : Lerp(color, pz_look::WHITE, 0.15f * (i % 3));
        AddImage(parent, "Hex", {r.x + a.x * s, r.y + (a.y + 0.4f) * s, s * 1.05f, s * 1.05f},
                 "hexagon", c);
        ++i;
    }
}

constexpr std::string_view DRIFT_HEX = "PZ_Drift_Hex";

// A faint hexagon turning as it drifts up the screen's edge.
void BuildDriftHex(GameObject& root) {
    auto& rt = root.AddComponent<RectTransform>();
    // With both anchors on the same corner, sizeDelta is the hexagon's full size and does not grow
    // with the parent.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.sizeDelta = {90, 90};
    root.AddComponent<Image>("hexagon", Color{1, 1, 1, 0.2f});
    root.AddComponent<PZCRotate>().speed = 25;
}

// Hexagons rising one after another up both edges of the screen, behind the world cards.
void AddDrifts(GameObject& content) {
    // Templates belong to the engine and not to the scene, so a second visit to the map finds this
    // one already registered.
    if (!content.GetEngine().HasTemplate(DRIFT_HEX))
        content.GetEngine().RegisterTemplate(std::string(DRIFT_HEX), BuildDriftHex);
    // The lanes mirror each other about x = 540, 485 to either side, which keeps their centres
    // outside the cards that span 110 to 970.
    for (const float x : {55.0f, 1025.0f}) {
        GameObject& lane = content.CreateChild("Drift_Lane");
        lane.AddComponent<RectTransform>().Stretch();
        auto& spawn = lane.AddComponent<PZSpawnAndMoveObjects>();
        spawn.objectTemplate = std::string(DRIFT_HEX);
        spawn.quality = 4;
        // Unequal gaps keep the two lanes from releasing their hexagons in step.
        spawn.gapTime = x < 540 ? 2.4f : 3.1f;
        spawn.speed = 3;
        // The path swings 30 to one side and then 30 to the other, and begins at y -100, below the
        // screen's lower edge.
        spawn.waypoints = {{x, -100, 0}, {x + 30, 600, 0}, {x - 30, 1300, 0}, {x, 2020, 0}};
    }
}

// The world badge's slow breathing; each badge gets its own pace.
std::shared_ptr<const AnimatorController> BadgeAnimation() {
    // Built on the first call and shared by all badges after that. The first and last scale keys
    // are equal, so the loop joins without a jump.
    static const auto controller =
        ControllerBuilder("PZ_Badge")
            .State("Pulse", 1.6f, LOOP)
            .Default()
            .Scale({{0, {1, 1, 1}}, {0.5f, {1.1f, 1.1f, 1}}, {1, {1, 1, 1}}}, Ease::Smooth)
            .Build();
    return controller;
}

}  // namespace

void BuildWorldMap(Scene& scene) {
    PZCanvasParts ui = BuildPZCanvas(scene);
    GameObject& content = *ui.content;
    auto& map = AddPZController<PZWorldMap>(scene, "PZ_World_Map", PZSceneNames::WORLD_MAP);
    GameObject& root = map.GetGameObject();

    // Title, lowered just enough to clear a banner.
    constexpr float BANNER_DROP = 40;
    GameObject& bar = BuildPZHeader(content, root, BANNER_DROP);
    // The lip sits 12 lower than the title and goes in before it, so the title covers the rest.
    // Both hang under the header bar and therefore move with its drop.
    AddImage(bar, "Title_Lip", {110, 1588, 760, 200}, "rounded", pz_look::Darker(pz_look::PURPLE));
    GameObject& title =
        AddImage(bar, "Title", {110, 1600, 760, 200}, "rounded", pz_look::PURPLE).GetGameObject();
    AddImage(title, "Hex_Left", {30, 40, 120, 120}, "hexagon", pz_look::PieceColor(1));
    AddImage(title, "Hex_Right", {610, 40, 120, 120}, "hexagon", pz_look::PieceColor(4));
    AddText(title, "Text_Title", {145, 20, 470, 160}, "Hexa Puzzle", 88, pz_look::WHITE, true);

    // The lanes have to go in before the cards: siblings added later draw over earlier ones.
    AddDrifts(content);

    // The worlds, one card each.
    auto& paces = root.AddComponent<PZLevelDifficultyAnim>();
    for (int w = 1; w <= Const::WORLD_COUNT; ++w) {
        const Color color = pz_look::WORLD_COLORS[w - 1];
        // Cards are 240 high and 270 apart, leaving gaps of 30. World 1 sits at y 1240 and world 4
        // at 430, above the home button, whose top is at 340.
        const Rect r{110, 1510 - 270.0f * static_cast<float>(w), 860, 240};
        const Handle<PZWorldMap> self(&map);
        // Icon and label are left empty because the card brings its own badge, texts and progress
        // pill. The press goes through a handle, so it does nothing once the controller is gone.
        GameObject& button = PZAddButton(content, "Button_World_" + std::to_string(w), r, color, "",
                                         "", [self, w]() {
                                             if (PZWorldMap* m = self.Get()) m->OpenWorld(w);
                                         });
        // The badge gets a holder of its own so that the pulse scales the cluster alone, not the
        // whole card with its texts.
        GameObject& badge = ui_kit::Place(button, "Badge", {40, 35, 170, 170}).GetGameObject();
        AddHexCluster(badge, {0, 0, 170, 170}, color);
        paces.animatorsDifficulty.emplace_back(&badge.AddComponent<Animator>(BadgeAnimation()));
        AddText(button, "Text_World_Name", {230, 120, 400, 100},
                std::string(Const::WORLD_NAME[w - 1]), 72, pz_look::WHITE, true);
        AddText(button, "Text_World_Number", {230, 40, 400, 70}, "World " + std::to_string(w), 44,
                Lerp(color, pz_look::WHITE, 0.75f));
        GameObject& pill =
            AddImage(button, "Progress_Pill", {640, 80, 190, 90}, "rounded", pz_look::WHITE)
                .GetGameObject();
        // The text "0/60" is a placeholder until Start puts in the real progress.
        map.progress[w - 1] =
            &AddText(pill, "Text_World_Progress_" + std::to_string(w), {0, 0, 190, 90}, "0/60", 48,
                     pz_look::Darker(color, 0.3f), true);
    }

    // The puzzle's sound and music switches.
    GameObject& settings =
        ui_kit::Place(bar, "Button_Settings", {900, 1625, 150, 150}).GetGameObject();
    settings.AddComponent<Image>("circle", pz_look::WHITE);
    ui_kit::AddImage(settings, "Icon", {20, 20, 110, 110}, "settings", pz_look::WHITE);
    const Handle<Animator> settingsAnim(&settings.AddComponent<Animator>(FormButtonController()));
    Engine* engine = &scene.GetEngine();
    // The dialog controller is looked up at the press, not when the map is built, so the button
    // does not depend on one existing yet.
    settings.AddComponent<Button>().onClick = [settingsAnim, engine](GameObject&) {
        if (Animator* a = settingsAnim.Get()) a->Play("Click");
        PZSound::Play(*engine, PZSoundKind::Button);
        if (PZDialogController* d = PZDialogController::instance.Get())
            d->ShowDialog(DialogType::Settings, DialogShow::REPLACE_CURRENT);
    };

    // Home to the cow game.
    auto& home = root.AddComponent<PZGoHome>();
    // The component gets the same overlay that is moved to the front at the end of this function.
    home.loadingObj = ui.loading;
    const Handle<PZGoHome> homeHandle(&home);
    PZAddButton(content, PZNames::BUTTON_GO_HOME, {290, 190, 500, 150}, pz_look::GREEN, "home",
                "Go Home", [homeHandle]() {
                    if (PZGoHome* h = homeHandle.Get()) h->GoHome();
                });
    // The loading overlay draws over everything built so far.
    ui.loading->GetTransform().SetAsLastSibling();
}

// Ties each scene's name and PuzzleScenes value to its builder. OpenWorld's jump to the level list
// relies on this entry.
void RegisterPuzzleScenes(Engine& engine) {
    engine.RegisterScene(std::string(PZSceneNames::WORLD_MAP), PuzzleScenes::WORLD_MAP,
                         BuildWorldMap);
    engine.RegisterScene(std::string(PZSceneNames::LEVEL_LIST), PuzzleScenes::LEVEL_LIST,
                         BuildLevelList);
    engine.RegisterScene(std::string(PZSceneNames::BOARD), PuzzleScenes::BOARD, BuildBoardScene);
}

}  // namespace mb
