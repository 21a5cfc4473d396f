#include "switcher/placeholder_scenes.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/main_prefs.h"
#include "core/palette.h"
#include "core/stored_numbers.h"
#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/store/prefs.h"
#include "switcher/game_switcher.h"
#include "ui/events_manager.h"
#include "ui/loading_overlay.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using namespace palette;
using N = PlaceholderNames;
using ui_kit::AddImage;
using ui_kit::AddText;
using ui_kit::Place;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color SKY_TOP = Color::Rgb(96, 176, 236);
constexpr Color SKY_HORIZON = Color::Rgb(196, 232, 252);
constexpr Color SUN = Color::Rgb(255, 214, 90);
constexpr Color SUN_GLOW = Color::Rgb(255, 255, 255, 90);

// One side scene's look: what the card says and the colour and icon of its games-form entry.
struct PlaceholderInfo {
    std::string_view scene;
    int buildIndex;
    std::string_view title;
    std::string_view icon;
    Color color;
};

constexpr PlaceholderInfo PLACEHOLDERS[] = {
    {GameSwitcher::SCENE_PLAY, 1, "Walk Game", "fun", NEED_FUN},
    {GameSwitcher::SCENE_COOP, 2, "Chicken Coop", "egg", Color::Rgb(255, 160, 72)},
    {GameSwitcher::SCENE_EGG, 3, "Egg Jump", "star", Color::Rgb(90, 170, 240)},
    {GameSwitcher::SCENE_FARM, 4, "Farm", "vegetables", Color::Rgb(112, 196, 84)},
};

// --- The screen ---

// The sky in bands from its top down to the horizon, a sun, two clouds and the hills of a meadow.
void BuildLandscape(GameObject& canvas) {
    constexpr int BANDS = 16;
    constexpr float HORIZON = 560, TOP = REFERENCE_HEIGHT;
    const float band = (TOP - HORIZON) / BANDS;
    for (int i = 0; i < BANDS; ++i) {
        const float t = static_cast<float>(i) / (BANDS - 1);
        AddImage(canvas, "Sky_" + std::to_string(i),
                 {0, TOP - band * static_cast<float>(i + 1), REFERENCE_WIDTH, band + 1}, "",
                 Lerp(SKY_TOP, SKY_HORIZON, t));
    }
    AddImage(canvas, "Sun_Glow", {760, 1560, 260, 260}, "circle", SUN_GLOW);
    AddImage(canvas, "Sun", {800, 1600, 180, 180}, "circle", SUN);
    for (const Rect c : {Rect{90, 1640, 260, 90}, Rect{430, 1760, 240, 80}}) {
        AddImage(canvas, "Cloud", c, "rounded", CLOUD);
        AddImage(canvas, "Cloud_Puff",
                 {c.x + c.width * 0.22f, c.y + c.height * 0.35f, c.width * 0.42f, c.height * 1.1f},
                 "circle", CLOUD);
    }
    AddImage(canvas, "Hill_Far", {-260, 300, 900, 520}, "circle", HILL_FAR);
    AddImage(canvas, "Hill_Far_2", {480, 260, 900, 560}, "circle", HILL_FAR);
    AddImage(canvas, "Hill", {-120, 120, 1320, 560}, "circle", HILL);
    AddImage(canvas, "Meadow", {0, 0, REFERENCE_WIDTH, 420}, "", MEADOW);
    AddImage(canvas, "Path", {390, 0, 300, 420}, "rounded", PATH);
}

// The card in the middle: a ribbon with the title, the entry's icon on a badge, the scene's name
// and a line that says the place is not built yet.
void BuildCard(GameObject& canvas, const PlaceholderInfo& info) {
    constexpr Rect CARD{90, 760, 900, 820};
    AddImage(canvas, "Card_Lip", {CARD.x, CARD.y - 12, CARD.width, CARD.height}, "rounded",
             Lerp(info.color, Color{0, 0, 0, 1}, 0.25f));
    GameObject& card = AddImage(canvas, "Card", CARD, "rounded", PANEL).GetGameObject();

    Image& ribbon = AddImage(card, "Ribbon", {100, 640, 700, 140}, "rounded", info.color);
    Text& title = AddText(ribbon.GetGameObject(), N::TEXT_TITLE, {20, 0, 660, 140}, info.title, 72,
                          WHITE, true);
    title.bestFit = true;
    title.bestFitMinSize = 40;

    AddImage(card, "Badge", {300, 290, 300, 300}, "circle", Lerp(info.color, WHITE, 0.6f));
    AddImage(card, "Icon", {350, 340, 200, 200}, std::string(info.icon), WHITE);

    AddText(card, N::TEXT_SCENE_NAME, {50, 180, 800, 80}, info.scene, 48, INK, true);
    Text& soon =
        AddText(card, "Text_Coming_Soon", {60, 50, 780, 120}, N::TEXT_COMING_SOON, 40, SOFT_INK);
    soon.bestFit = true;
    soon.bestFitMinSize = 36;
}

// The way home: a big green button on the meadow.
GameObject& BuildHomeButton(GameObject& canvas) {
    constexpr Rect R{240, 150, 600, 170};
    AddImage(canvas, "Button_Go_Home_Lip", {R.x, R.y - 10, R.width, R.height}, "rounded",
             Lerp(GREEN_BUTTON, Color{0, 0, 0, 1}, 0.22f));
    GameObject& button = Place(canvas, N::BUTTON_GO_HOME, R).GetGameObject();
    button.AddComponent<Image>("rounded", GREEN_BUTTON);
    button.AddComponent<Button>();
    button.AddComponent<Animator>(FormButtonController());
    AddImage(button, "Icon", {60, 30, 110, 110}, "heart", WHITE);
    AddText(button, "Label", {170, 0, 400, 170}, N::TEXT_GO_HOME, 64, WHITE, true);
    return button;
}

void BuildPlaceholder(Scene& scene, const PlaceholderInfo& info) {
    GameObject& canvas = scene.CreateObject(std::string(N::CANVAS));
    // Over a main canvas it may be opened on (the additive route).
    canvas.AddComponent<Canvas>().sortingOrder = 10;
    BuildLandscape(canvas);
    BuildCard(canvas, info);
    BuildHomeButton(canvas);
    GameObject& loading = BuildLoadingOverlay(canvas, N::LOADING);

    GameObject& root = scene.CreateObject(std::string(N::ROOT));
    PlaceholderScene& placeholder = root.AddComponent<PlaceholderScene>();
    placeholder.sceneName = std::string(info.scene);
    placeholder.loadingObj = &loading;

    EventsManager& events = root.AddComponent<EventsManager>();
    const Handle<PlaceholderScene> home(&placeholder);
    events.Initialize(std::make_shared<const DispatchTable>(DispatchTable{
                          {N::BUTTON_GO_HOME, PressAnimation::Animate,
                           [home](GameObject&) {
                               if (PlaceholderScene* p = home.Get()) p->GoHome();
                           }},
                      }),
                      nullptr);
    events.BindButtons(canvas);
}

}  // namespace

// --- The way home ---

void PlaceholderScene::GoHome() {
    if (leaving_) return;
    leaving_ = true;
    Engine& engine = GetEngine();
    // 1. The balance as the store has it now, with this visit's winnings.
    Prefs& prefs = engine.Module<Prefs>();
    const int stored = prefs.GetInt(MainPrefs::PREF_COINS, MainPrefs::DEFAULT_COINS_VALUE);
    prefs.SetInt(MainPrefs::PREF_COINS, std::max(SaturatingAdd(stored, coinsWon), 0));
    prefs.Save();
    // 2. No form to close here. 3. The overlay. 4. Home, at the end of this frame.
    if (GameObject* overlay = loadingObj.Get()) overlay->SetActive(true);
    engine.LoadScene(GameSwitcher::SCENE_MAIN, LoadMode::Single);
}

void RegisterPlaceholderScenes(Engine& engine) {
    for (const PlaceholderInfo& info : PLACEHOLDERS) {
        if (engine.HasScene(info.scene)) continue;
        engine.RegisterScene(std::string(info.scene), info.buildIndex,
                             [info](Scene& scene) { BuildPlaceholder(scene, info); });
    }
}

}  // namespace mb
