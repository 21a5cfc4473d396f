// The coop's canvas at the 1080 x 1920 reference: the coin counter top left, the egg counter (the
// sell button) top right, the way back bottom left, the hint under the top bar, the forms area
// and the loading overlay.
#include <string>

#include "coop/coop_content.h"
#include "coop/main_prefs_coop.h"
#include "core/banner_space.h"
#include "core/palette.h"
#include "platform/engine/canvas.h"
#include "ui/hint.h"
#include "ui/loading_overlay.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using namespace palette;
using P = MainPrefsCoop;
using ui_kit::AddImage;
using ui_kit::AddText;
using ui_kit::Place;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color COUNTER = Color::Rgb(255, 255, 255, 235);
constexpr Color EGG_BADGE = Color::Rgb(255, 190, 90);

// Built on the first call and shared afterwards. The idle state spells out scale 1 and rotation 0
// so that the counter returns to its resting pose after the swing, which tilts it 5 degrees each
// way within 0.6 seconds.
std::shared_ptr<const AnimatorController> EggCounterStates() {
    static const auto controller =
        ControllerBuilder("Egg_Counter")
            .State(std::string(P::ANIMATION_EGGS_IDLE), 1.0f, LOOP)
            .Default()
            .Scale({{0, {1, 1, 1}}, {1, {1, 1, 1}}})
            .Rotation({{0, {0, 0, 0}}, {1, {0, 0, 0}}})
            .State(std::string(P::ANIMATION_EGGS_LEFT_RIGHT), 0.6f, LOOP)
            .Calm(CalmMotion::Pulse)
            .Scale({{0, {1, 1, 1}},
                    {0.25f, {1.06f, 0.96f, 1}},
                    {0.75f, {0.96f, 1.04f, 1}},
                    {1, {1, 1, 1}}},
                   Ease::Smooth)
            .Rotation({{0, {0, 0, 0}}, {0.25f, {0, 0, 5}}, {0.75f, {0, 0, -5}}, {1, {0, 0, 0}}},
                      Ease::Smooth)
            .Build();
    return controller;
}

// Animated elements must scale and turn about their middle. Moving the pivot alone would shift the
// rect, so the position moves by half the size as well: {640, 1740, 400, 140} gets the position
// {840, 1810}.
RectTransform& Centered(GameObject& parent, std::string_view name, Rect r) {
    RectTransform& rt = Place(parent, name, r);
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {r.x + r.width / 2, r.y + r.height / 2};
    return rt;
}

void BuildCoins(GameObject& canvas, CoopCanvasParts& parts) {
    GameObject& panel =
        AddImage(canvas, "Coins_Counter", {40, 1740, 400, 140}, "rounded", COUNTER).GetGameObject();
    AddImage(panel, "Coin_Icon", {16, 14, 112, 112}, "coin", WHITE);
    parts.textCoins = &AddText(panel, P::TEXT_COINS, {136, 0, 250, 140}, "0", 64, INK, true);
}

void BuildEggs(GameObject& canvas, CoopCanvasParts& parts) {
    // The outer object swings while the button inside has its own press animation. On a single
    // object the two animators would compete for one transform.
    GameObject& counter = Centered(canvas, "Eggs_Counter", {640, 1740, 400, 140}).GetGameObject();
    parts.animatorEggs = &counter.AddComponent<Animator>(EggCounterStates());
    RectTransform& button = Place(counter, P::BUTTON_EGGS, {0, 0, 400, 140});
    GameObject& b = button.GetGameObject();
    b.AddComponent<Image>("rounded", COUNTER);
    b.AddComponent<Button>();
    b.AddComponent<Animator>(FormButtonController());
    // Badge and egg share the centre {72, 70}.
    AddImage(b, "Egg_Icon_Back", {14, 12, 116, 116}, "circle", EGG_BADGE);
    AddImage(b, "Egg_Icon", {26, 24, 92, 92}, "egg", WHITE);
    parts.textEggs = &AddText(b, P::TEXT_EGGS, {136, 0, 250, 140}, "0", 64, INK, true);
}

// This hangs from the canvas and not from the header, so a banner that pushes the counters down
// leaves it in place.
void BuildBack(GameObject& canvas) {
    GameObject& b = Centered(canvas, P::BUTTON_BACK, {40, 40, 300, 150}).GetGameObject();
    b.AddComponent<Image>("rounded", GREEN_BUTTON);
    b.AddComponent<Button>();
    b.AddComponent<Animator>(ButtonController());
    AddImage(b, "Back_Icon", {20, 25, 100, 100}, "heart", WHITE);
    AddText(b, "Label", {120, 0, 170, 150}, "Home", 54, WHITE, true);
}

void BuildHint(GameObject& canvas, CoopCanvasParts& parts) {
    GameObject& holder = Place(canvas, P::HINT_HOLDER, {0, 0, 1080, 1920}).GetGameObject();
    constexpr Rect AT = Hint::PANEL_RECT;
    GameObject& panel = Place(holder, P::HINT_PANEL, AT).GetGameObject();
    // The hint ignores taps, so it does not block what lies beneath it.
    panel.AddComponent<Image>("rounded", Color::Rgb(255, 255, 255, 250)).raycastTarget = false;
    // The badge keeps 15 units free above and below. The icon is inset 12 more on each side, and
    // the text ends 24 short of the panel's right edge whatever the panel's size.
    const float icon = AT.height - 30;
    AddImage(panel, "Hint_Icon_Back", {18, 15, icon, icon}, "circle", Color::Rgb(255, 236, 170));
    parts.hintIcon = &AddImage(panel, "Hint_Icon", {30, 27, icon - 24, icon - 24}, "egg", WHITE);
    parts.hintText =
        &AddText(panel, "Hint_Text", {icon + 40, 8, AT.width - icon - 64, AT.height - 16}, "", 40,
                 INK, true);
    parts.hintAnimator = &panel.AddComponent<Animator>(HintPanelController());
    // The panel starts hidden, and showing it is left to whoever uses the pointers stored in
    // parts.
    panel.SetActive(false);
    parts.hintHolder = &holder;
    parts.hintPanel = &panel;
}

}  // namespace

// The returned pointers refer to objects owned by the scene and must not be used after those are
// destroyed. Creation order sets the layers: forms cover the counters, the hint lies over the
// forms, and the loading overlay comes last, on top of everything.
CoopCanvasParts BuildCoopCanvas(Scene& scene) {
    CoopCanvasParts parts;
    GameObject& canvas = scene.CreateObject(std::string(P::CANVAS));
    canvas.AddComponent<Canvas>();
    parts.canvas = &canvas;
    RectTransform& safe = Place(canvas, P::SAFE_AREA, {0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT});
    safe.Stretch();
    // The counters move down under a banner once one shows.
    RectTransform& header = AddBannerHeader(canvas);
    parts.header = &header;
    // Both counters are children of the header so that they move with it.
    BuildCoins(header.GetGameObject(), parts);
    BuildEggs(header.GetGameObject(), parts);
    BuildBack(canvas);
    RectTransform& forms = Place(canvas, P::FORMS_AREA, {0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT});
    forms.Stretch();
    parts.forms = &forms;
    BuildHint(canvas, parts);
    parts.loading = &BuildLoadingOverlay(canvas, P::LOADING);
    return parts;
}

}  // namespace mb
