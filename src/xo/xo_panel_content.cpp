// The tic-tac-toe panel at the 1080 x 1920 reference: its own canvas over the main one, a dimmed
// backdrop that keeps presses off the yard, and a white panel with the title and close button,
// the three result counters, the 3 x 3 board (X in pink, O in sky blue, as on the games form's
// card), the coins won here and the new-game button. Touch targets are at least 120 px, texts at
// least 36 px.
#include <cmath>
#include <memory>
#include <string>

#include "core/game_switcher_operations.h"
#include "core/palette.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/canvas.h"
#include "ui/form_frame.h"
#include "ui/ui_kit.h"
#include "xo/audio_xo.h"
#include "xo/event_manager_xo.h"
#include "xo/prefs_xo.h"
#include "xo/tic_tac_toe_alg.h"
#include "xo/xo.h"

namespace mb {

namespace {

using namespace palette;
using ui_kit::AddImage;
using ui_kit::AddText;
using ui_kit::Place;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color BACKDROP = Color::Rgb(34, 44, 72, 150);
constexpr Color TITLE = Color::Rgb(244, 112, 150);
constexpr Color MARK_X = Color::Rgb(244, 112, 150);
constexpr Color MARK_O = Color::Rgb(90, 170, 240);
constexpr Color BOARD = Color::Rgb(226, 242, 255);
constexpr Color TILE_LIP = Color::Rgb(196, 220, 240);
constexpr Color RESULT_DIM = Color::Rgb(34, 44, 72, 70);
constexpr Color COINS_BACK = Color::Rgb(255, 240, 196);

// Above the main canvas, so the panel is drawn and hit first.
constexpr int PANEL_SORTING_ORDER = 10;
constexpr Vec2 PANEL_SIZE{980, 1640};
constexpr float PANEL_LIFT = -60;  // keeps the main coin counter in view above the panel
constexpr float TILE = 250, GAP = 26, BOARD_INSET = 20;
constexpr float BOARD_SIDE = 3 * TILE + 2 * GAP + 2 * BOARD_INSET;
constexpr Rect BOARD_RECT{(PANEL_SIZE.x - BOARD_SIDE) / 2, 230, BOARD_SIDE, BOARD_SIDE};
constexpr Rect RESULT_BAND{50, 1096, 880, 196};
constexpr float STROKE_THICKNESS = 36, STROKE_OVERHANG = 110;
constexpr float OPEN_SECONDS = 0.35f;

constexpr std::string_view PANEL = "XO_Panel";
constexpr std::string_view BACKDROP_NAME = "XO_Backdrop";

// --- State machines ---

// A marker pops in when it is shown (its activation restarts the default state); the
// controller sets each marker's speed, so "Appear" lasts about a third of a second.
std::shared_ptr<const AnimatorController> MarkerController() {
    static const auto controller =
        ControllerBuilder("XO_Marker")
            .State(std::string(PrefsXO::STATE_APPEAR), 1.0f)
            .Default()
            .Scale({{0, {0.2f, 0.2f, 1}}, {0.6f, {1.18f, 1.18f, 1}}, {1, {1, 1, 1}}}, Ease::Smooth)
            .Next(std::string(PrefsXO::STATE_SHOWN))
            .State(std::string(PrefsXO::STATE_SHOWN), 1.0f, LOOP)
            .Scale({{0, {1, 1, 1}}, {1, {1, 1, 1}}})
            .Build();
    return controller;
}

// The winning stroke is drawn from its middle outwards.
std::shared_ptr<const AnimatorController> StrokeController() {
    static const auto controller = ControllerBuilder("XO_Stroke")
                                       .State(std::string(PrefsXO::STATE_APPEAR), 0.3f)
                                       .Default()
                                       .Scale({{0, {0, 1, 1}}, {1, {1, 1, 1}}}, Ease::Smooth)
                                       .Next(std::string(PrefsXO::STATE_SHOWN))
                                       .State(std::string(PrefsXO::STATE_SHOWN), 1.0f, LOOP)
                                       .Scale({{0, {1, 1, 1}}, {1, {1, 1, 1}}})
                                       .Build();
    return controller;
}

std::shared_ptr<const AnimatorController> ResultFormController() {
    static const auto controller =
        ControllerBuilder("XO_Result")
            .State(std::string(PrefsXO::STATE_APPEAR), 0.3f)
            .Default()
            .Scale({{0, {0.7f, 0.7f, 1}}, {0.7f, {1.05f, 1.05f, 1}}, {1, {1, 1, 1}}}, Ease::Smooth)
            .Next(std::string(PrefsXO::STATE_SHOWN))
            .State(std::string(PrefsXO::STATE_SHOWN), 1.0f, LOOP)
            .Scale({{0, {1, 1, 1}}, {1, {1, 1, 1}}})
            .Build();
    return controller;
}

// The panel grows in over the fading-in backdrop; the host takes it away at once.
std::shared_ptr<const AnimatorController> PanelController() {
    static const auto controller =
        ControllerBuilder("XO_Panel")
            .State("Open", OPEN_SECONDS)
            .Default()
            .Next("Idle")
            .Scale(std::string(PANEL),
                   {{0, {0.72f, 0.72f, 1}}, {0.7f, {1.05f, 1.05f, 1}}, {1, {1, 1, 1}}},
                   Ease::Smooth)
            .Alpha(std::string(BACKDROP_NAME), {{0, 0}, {1, 1}}, Ease::Smooth)
            .State("Idle", 1.0f, LOOP)
            .Scale(std::string(PANEL), {{0, {1, 1, 1}}, {1, {1, 1, 1}}})
            .Build();
    return controller;
}

// --- Pieces ---

// A child centred on `r`'s middle, so scaling and turning keep it in place.
GameObject& PlaceCentered(GameObject& parent, std::string_view name, Rect r) {
    GameObject& o = parent.CreateChild(std::string(name));
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {r.x + r.width / 2, r.y + r.height / 2};
    rt.sizeDelta = {r.width, r.height};
    return o;
}

// A rounded button with a darker lip under it, a white label and the press animation.
GameObject& AddButton(GameObject& parent, std::string_view name, Rect r, Color color,
                      std::string_view label) {
    AddImage(parent, std::string(name) + "_Lip", {r.x, r.y - 8, r.width, r.height}, "rounded",
             Lerp(color, Color{0, 0, 0, 1}, 0.2f));
    GameObject& o = PlaceCentered(parent, name, r);
    o.AddComponent<Image>("rounded", color);
    o.AddComponent<Button>();
    o.AddComponent<Animator>(FormButtonController());
    AddText(o, "Label", {0, 0, r.width, r.height}, label, 54, WHITE, true);
    return o;
}

Text& AddCounter(GameObject& panel, std::string_view name, Rect r, Color color,
                 std::string_view pattern) {
    AddImage(panel, std::string(name) + "_Pill", r, "rounded", color);
    Text& text = AddText(panel, name, r, std::string(pattern) + "0", 46, WHITE, true);
    text.bestFit = true;
    text.bestFitMinSize = 36;
    return text;
}

// The centre of cell i on the board, rows from the top.
Vec2 CellCentre(int i) {
    const float col = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
    return {BOARD_INSET + col * (TILE + GAP) + TILE / 2,
            BOARD_INSET + (2 - row) * (TILE + GAP) + TILE / 2};
}

// The marker of a cell: hidden until played, with one picture per mark.
GameObject& AddMarker(GameObject& tile, int i) {
    GameObject& marker =
        PlaceCentered(tile, std::string(PrefsXO::TURN) + std::to_string(i), {0, 0, TILE, TILE});
    marker.AddComponent<Animator>(MarkerController());

    GameObject& x = PlaceCentered(marker, PrefsXO::ART_X, {0, 0, TILE, TILE});
    for (float angle : {45.0f, -45.0f}) {
        GameObject& bar =
            PlaceCentered(x, angle > 0 ? "Bar_Up" : "Bar_Down", {20, TILE / 2 - 24, TILE - 40, 48});
        bar.GetTransform().SetLocalEulerAngles({0, 0, angle});
        bar.AddComponent<Image>("rounded", MARK_X).raycastTarget = false;
    }

    GameObject& o = PlaceCentered(marker, PrefsXO::ART_O, {0, 0, TILE, TILE});
    AddImage(o, "Ring_Outer", {34, 34, TILE - 68, TILE - 68}, "circle", MARK_O);
    AddImage(o, "Ring_Inner", {72, 72, TILE - 144, TILE - 144}, "circle", WHITE);
    return marker;
}

void BuildBoard(GameObject& panel, TicTacToeAlg& alg) {
    GameObject& board = Place(panel, "XO_Board", BOARD_RECT).GetGameObject();
    board.AddComponent<Image>("rounded", BOARD).raycastTarget = false;

    for (int i = 0; i < XOBoard::CELLS; ++i) {
        const Vec2 c = CellCentre(i);
        const Rect r{c.x - TILE / 2, c.y - TILE / 2, TILE, TILE};
        AddImage(board, "Tile_Lip_" + std::to_string(i), {r.x, r.y - 8, TILE, TILE}, "rounded",
                 TILE_LIP);
        GameObject& tile = PlaceCentered(board, PrefsXO::CELL_NAMES[i], r);
        tile.AddComponent<Image>("rounded", WHITE);
        tile.AddComponent<Button>();
        tile.AddComponent<Animator>(FormButtonController());
        AddMarker(tile, i);
    }

    // The board dims when the game is over; the winning stroke stays bright above it. The cells
    // still take touches, which only click once the game is over.
    GameObject& dim =
        Place(board, PrefsXO::GAME_OVER_BACKGROUND, {0, 0, BOARD_SIDE, BOARD_SIDE}).GetGameObject();
    dim.AddComponent<Image>("rounded", RESULT_DIM).raycastTarget = false;
    dim.SetActive(false);
    alg.backgroundGameOverForm = &dim;

    // The strokes lie over the marks, each across its line and a little beyond.
    for (const XOLine& line : WIN_LINES) {
        const Vec2 from = CellCentre(line.cells[0]), to = CellCentre(line.cells[2]);
        const Vec2 d = to - from;
        const float length = d.Length() + 2 * STROKE_OVERHANG;
        const Vec2 mid = (from + to) * 0.5f;
        GameObject& stroke = PlaceCentered(
            board, std::string(PrefsXO::LINE) + std::to_string(line.stroke),
            {mid.x - length / 2, mid.y - STROKE_THICKNESS / 2, length, STROKE_THICKNESS});
        stroke.GetTransform().SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * RAD2DEG});
        stroke.AddComponent<Image>("rounded", MARK_X).raycastTarget = false;
        stroke.AddComponent<Animator>(StrokeController());
    }
}

// The result, over the line that names the sides while a game runs: a badge with the result's
// icon and the message, so the board and its stroke stay in view.
void BuildResultForm(GameObject& panel, TicTacToeAlg& alg) {
    constexpr Rect CARD = RESULT_BAND;
    GameObject& card = PlaceCentered(panel, PrefsXO::GAME_OVER_FORM, CARD);
    card.AddComponent<Image>("rounded", MARK_O).raycastTarget = false;
    card.AddComponent<Animator>(ResultFormController());
    AddImage(card, "Form_Face", {6, 6, CARD.width - 12, CARD.height - 12}, "rounded", WHITE);
    constexpr float BADGE = 150;
    const float badgeY = (CARD.height - BADGE) / 2;
    alg.formBadge = &AddImage(card, "Form_Badge", {24, badgeY, BADGE, BADGE}, "circle", WHITE);
    alg.formIcon =
        &AddImage(card, "Form_Icon", {44, badgeY + 20, BADGE - 40, BADGE - 40}, "star", WHITE);
    Text& message =
        AddText(card, PrefsXO::TEXT_FORM,
                {BADGE + 48, 10, CARD.width - BADGE - 72, CARD.height - 20}, "", 50, INK, true);
    message.bestFit = true;
    message.bestFitMinSize = 36;
    alg.textForm = &message;
    card.SetActive(false);
    alg.gameOverForm = &card;
}

void BuildTop(GameObject& panel, TicTacToeAlg& alg) {
    AddImage(panel, "Ribbon_Lip", {240, 1482, 500, 120}, "rounded",
             Lerp(TITLE, Color{0, 0, 0, 1}, 0.15f));
    Image& ribbon = AddImage(panel, "Ribbon", {240, 1490, 500, 120}, "rounded", TITLE);
    AddText(ribbon.GetGameObject(), "Text_XO_Title", {0, 0, 500, 120}, "Tic-Tac-Toe", 60, WHITE,
            true);
    ui_kit::AddCloseButton(panel, PrefsXO::BUTTON_GAME_XO_X, {826, 1486, 128, 128});

    constexpr float PILL_W = 270, PILL_GAP = 35, PILL_Y = 1326, PILL_H = 116;
    alg.textWin = &AddCounter(panel, PrefsXO::TEXT_WIN, {50, PILL_Y, PILL_W, PILL_H}, GREEN_BUTTON,
                              PrefsXO::PATTERN_WIN);
    alg.textDraw =
        &AddCounter(panel, PrefsXO::TEXT_DRAW, {50 + PILL_W + PILL_GAP, PILL_Y, PILL_W, PILL_H},
                    ORANGE_BUTTON, PrefsXO::PATTERN_DRAW);
    alg.textLose = &AddCounter(panel, PrefsXO::TEXT_LOSE,
                               {50 + 2 * (PILL_W + PILL_GAP), PILL_Y, PILL_W, PILL_H}, CIRCLE_RED,
                               PrefsXO::PATTERN_LOSE);

    AddText(panel, "Text_XO_Sides",
            {RESULT_BAND.x, RESULT_BAND.y, RESULT_BAND.width, RESULT_BAND.height},
            "You: <color=#F47096>X</color>      Phone: <color=#5AAAF0>O</color>", 52, SOFT_INK,
            true);
}

void BuildBottom(GameObject& panel, TicTacToeAlg& alg) {
    Image& coins = AddImage(panel, "Coins_Pill", {50, 60, 320, 136}, "rounded", COINS_BACK);
    AddImage(coins.GetGameObject(), "Coins_Icon", {18, 20, 96, 96}, "coin", WHITE);
    alg.textCoinsCount = &AddText(coins.GetGameObject(), PrefsXO::TEXT_COINS, {120, 0, 180, 136},
                                  "0", 60, INK, true);
    AddButton(panel, PrefsXO::BUTTON_FORM_XO_NEW_GAME, {400, 60, 530, 136}, GREEN_BUTTON,
              "New Game");
}

void BuildXOPanel(GameObject& root) {
    root.AddComponent<Canvas>().sortingOrder = PANEL_SORTING_ORDER;
    GameObject& backdrop =
        Place(root, BACKDROP_NAME, {0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT}).GetGameObject();
    backdrop.GetComponent<RectTransform>()->Stretch();
    backdrop.AddComponent<Image>("", BACKDROP);  // a raycast target: presses stop here

    GameObject& panel = PlaceCentered(
        root, PANEL,
        {(REFERENCE_WIDTH - PANEL_SIZE.x) / 2, (REFERENCE_HEIGHT - PANEL_SIZE.y) / 2 + PANEL_LIFT,
         PANEL_SIZE.x, PANEL_SIZE.y});
    panel.AddComponent<Image>("rounded", Color::Rgb(255, 255, 255, 250));

    AudioSource& source = root.AddComponent<AudioSource>();
    AudioXO& audio = root.AddComponent<AudioXO>();
    audio.audioSourceXO = &source;
    audio.UseDefaultClips(root.GetEngine().Module<AudioClips>());

    TicTacToeAlg& alg = root.AddComponent<TicTacToeAlg>();
    alg.audioPlay = &audio;
    alg.gameSwitcherOperations = &root.AddComponent<GameSwitcherOperations>();
    alg.colorX = Lerp(MARK_X, Color{0, 0, 0, 1}, 0.15f);
    alg.colorO = Lerp(MARK_O, Color{0, 0, 0, 1}, 0.15f);
    alg.spriteWon = {"star", Color::Rgb(255, 228, 140)};
    alg.spriteDraw = {"heart", Color::Rgb(255, 222, 230)};
    alg.spriteLose = {"moon", Color::Rgb(214, 204, 250)};

    BuildTop(panel, alg);
    BuildBoard(panel, alg);
    BuildBottom(panel, alg);
    BuildResultForm(panel, alg);

    EventManagerXO& events = root.AddComponent<EventManagerXO>();
    events.BindButtons(root);
    alg.eventManagerXO = &events;
    root.AddComponent<Animator>(PanelController());
}

}  // namespace

void RegisterXOPanel(Engine& engine) {
    engine.RegisterTemplate(std::string(TEMPLATE_XO_PANEL), BuildXOPanel);
}

}  // namespace mb
