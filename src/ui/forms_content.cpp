// The forms are laid out at the 1080 x 1920 reference: a dimmed backdrop over the whole screen
// (it also keeps presses off the canvas below) and a rounded panel in the middle that grows in on
// "Open" and shrinks away on "Close". Touch targets are at least 120 px, texts at least 36 px.
#include "ui/forms_content.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/palette.h"
#include "ui/events_manager.h"
#include "ui/form_components.h"
#include "ui/form_frame.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using namespace palette;
using F = MainForms;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color RIBBON = Color::Rgb(255, 190, 72);
constexpr Color SOFT_SKY = Color::Rgb(226, 242, 255);
constexpr Color EXIT_RED = Color::Rgb(244, 112, 102);
constexpr Color COIN_GOLD = Color::Rgb(232, 160, 20);

using ui_kit::Place;

using ui_kit::AddImage;

using ui_kit::AddText;

using ui_kit::AddFormButton;

using ui_kit::AddCloseButton;
using ui_kit::BeginForm;
using ui_kit::FormParts;

// Hides the shared function's motion argument, so the three forms below open and close at the same
// pace. Call it last in a builder, when all buttons exist.
void FinishForm(FormParts& parts) {
    ui_kit::FinishForm(parts, "Form",
                       {.openSeconds = F::OPEN_SECONDS,
                        .closeSeconds = F::CLOSE_SECONDS,
                        .destroySeconds = F::DESTROY_SECONDS});
}

// --- Level-up form ---

void BuildLevelUpForm(GameObject& root) {
    // Rects below are in panel pixels from its lower left corner, y upwards; those of a nested
    // object start at that object's own corner.
    FormParts parts = BeginForm(root, {920, 1080});
    GameObject& panel = *parts.panel;
    FormComponents& c = *parts.components;

    // The lip sits 8 px lower than the ribbon and is added first, so only its bottom edge shows as
    // a darker rim.
    AddImage(panel, "Ribbon_Lip", {150, 922, 600, 120}, "rounded",
             Lerp(RIBBON, Color{0, 0, 0, 1}, 0.15f));
    Image& ribbon = AddImage(panel, "Ribbon", {150, 930, 600, 120}, "rounded", RIBBON);
    AddText(ribbon.GetGameObject(), "Text_Level_Up_Title", {0, 0, 600, 120}, F::TEXT_LEVEL_UP_TITLE,
            64, WHITE, true);

    AddImage(panel, "Star", {310, 640, 300, 280}, "star", WHITE);
    // Starts empty and is added after the star, so the number lands on top of it. The code that
    // opens the form writes it through text slot 0.
    Text& level = AddText(panel, F::TEXT_LEVEL_UP_LEVEL, {310, 660, 300, 220}, "", 88, INK, true);

    Text& message = AddText(panel, F::TEXT_LEVEL_UP_MESSAGE, {50, 420, 820, 220}, "", 42, INK);
    // A long message shrinks from 42 to fit its box, but not below 36, the smallest text size
    // these forms use.
    message.bestFit = true;
    message.bestFitMinSize = 36;

    // What the level brings: the unlocked item's picture over the coin, and the coins it pays.
    AddImage(panel, "Reward_Back", {220, 180, 240, 240}, "circle", SOFT_SKY);
    // Circle, coin and picture share the centre (340, 300): 220 + 240 / 2, 265 + 150 / 2 and 250 +
    // 180 / 2 all give 340. Move them together. The order of creation puts the picture on top.
    AddImage(panel, "Reward_Coin", {265, 225, 150, 150}, "coin", WHITE);
    GameObject& picture = Place(panel, F::RAW_IMAGE_UNLOCKED, {250, 210, 180, 180}).GetGameObject();
    RawImage& raw = picture.AddComponent<RawImage>();
    raw.raycastTarget = false;
    Text& coins =
        AddText(panel, F::TEXT_LEVEL_UP_COINS, {480, 180, 240, 240}, "", 88, COIN_GOLD, true);

    Button& share = AddFormButton(panel, F::BUTTON_LEVEL_UP_SHARE, {230, 36, 460, 128},
                                  GREEN_BUTTON, F::TEXT_SHARE);
    // Ends 18 px short of the panel's right and top edges (772 + 130 = 902 of 920, 932 + 130 =
    // 1062 of 1080) and starts 22 px right of the ribbon.
    Button& close = AddCloseButton(panel, F::BUTTON_X, {772, 932, 130, 130});

    // List order is the slot number other code uses, so append rather than insert. The coins text
    // is slot 2; share and close must stay at LEVEL_UP_BUTTON_SHARE and LEVEL_UP_BUTTON_X.
    c.textComponents = {&level, &message, &coins};
    c.rawImageComponents = {&raw};
    c.buttonComponents = {&share, &close};
    FinishForm(parts);
}

// --- Exit form ---

void BuildExitForm(GameObject& root) {
    FormParts parts = BeginForm(root, {900, 640});
    GameObject& panel = *parts.panel;
    FormComponents& c = *parts.components;

    AddImage(panel, "Exit_Icon_Back", {370, 440, 160, 160}, "circle", SOFT_SKY);
    AddImage(panel, "Exit_Icon", {395, 465, 110, 110}, "heart", WHITE);
    Text& question = AddText(panel, F::TEXT_EXIT_TITLE, {40, 330, 820, 100}, F::TEXT_EXIT_QUESTION,
                             60, INK, true);
    // Fixed wording, so it takes no slot in the record; only the question is reachable from
    // outside.
    AddText(panel, "Text_Exit_Note", {40, 250, 820, 80}, F::TEXT_EXIT_NOTE, 40, SOFT_INK);

    Button& exit =
        AddFormButton(panel, F::BUTTON_EXIT_OK, {60, 60, 370, 136}, EXIT_RED, F::TEXT_EXIT);
    // Carries the name of the other forms' close button on purpose of matching: the dispatcher
    // picks a row by object name, so staying runs the same row as closing. Renaming it would
    // detach it from that row.
    Button& stay =
        AddFormButton(panel, F::BUTTON_X, {470, 60, 370, 136}, GREEN_BUTTON, F::TEXT_STAY);

    c.textComponents = {&question};
    c.buttonComponents = {&exit, &stay};
    FinishForm(parts);
}

// --- Games form ---

struct GameEntry {
    // Becomes the card's object name, which the dispatcher compares with its table rows.
    std::string_view name;
    std::string_view label;
    // Empty selects the drawn board instead of an icon.
    std::string sprite;
    Color color;
};

// A big card for one side game: a coloured face over a darker lip, a round badge with the game's
// icon and its name. The card scales about its centre, so a bounce stays in place.
GameObject& AddGameCard(GameObject& parent, const GameEntry& entry, Rect r) {
    // A sibling of the card, not a child, so a bounce scales the face while the lip stays put.
    AddImage(parent, std::string(entry.name) + "_Lip", {r.x, r.y - 12, r.width, r.height},
             "rounded", Lerp(entry.color, Color{0, 0, 0, 1}, 0.22f));
    GameObject& card = parent.CreateChild(std::string(entry.name));
    auto& rt = card.AddComponent<RectTransform>();
    // Set by hand because of the centred pivot: the anchored position has to be the rect's centre,
    // not its corner. A card at x 50 with width 400 is placed at 250.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {r.x + r.width / 2, r.y + r.height / 2};
    rt.sizeDelta = {r.width, r.height};
    card.AddComponent<Image>("rounded", entry.color);
    card.AddComponent<Button>();
    card.AddComponent<Animator>(ButtonController());

    // Tall cards stack the badge over the name; the wide card puts them side by side.
    const bool wide = r.width > 2 * r.height;
    // The tall 400 x 330 card gets min(234, 200) = 200, placed at (100, 108), which leaves the
    // name's strip below it free. The wide 840 x 250 card gets 190, placed at (134.4, 30).
    const float badge = wide ? r.height - 60 : std::min(r.height - 96, r.width * 0.5f);
    const Rect badgeRect = wide ? Rect{r.width * 0.16f, 30, badge, badge}
                                : Rect{(r.width - badge) / 2, r.height - badge - 22, badge, badge};
    AddImage(card, "Badge", badgeRect, "circle", Lerp(entry.color, WHITE, 0.55f));
    // Keeps the square icon within the round badge: a 200 px badge has a 32 px inset and a 136 px
    // icon.
    const float inset = badge * 0.16f;
    const Rect iconRect{badgeRect.x + inset, badgeRect.y + inset, badge - 2 * inset,
                        badge - 2 * inset};
    if (entry.sprite.empty()) {
        // No icon for a board: a three-by-three grid of tiles with a few marks on it.
        constexpr char MARKS[] = "xo.ox..xo";
        const float cell = iconRect.width / 3, tile = cell * 0.86f;
        for (int i = 0; i < 9; ++i) {
            // Index 0 is the top left tile. Since y grows upwards, the row is flipped: i = 0 to 2
            // use row 2, i = 6 to 8 use row 0. Half of the cell's spare 14% goes on each side of
            // the tile.
            const Rect t{iconRect.x + (i % 3) * cell + (cell - tile) / 2,
                         iconRect.y + (2 - i / 3) * cell + (cell - tile) / 2, tile, tile};
            AddImage(card, "Tile_" + std::to_string(i), t, "rounded", WHITE);
            if (MARKS[i] == '.') continue;
            const float m = tile * 0.2f;
            // Both marks are circles and differ only by colour: the card's own for 'x', blue for
            // 'o'.
            AddImage(card, "Mark_" + std::to_string(i),
                     {t.x + m, t.y + m, tile - 2 * m, tile - 2 * m}, "circle",
                     MARKS[i] == 'x' ? entry.color : Color::Rgb(90, 170, 240));
        }
    } else {
        AddImage(card, "Icon", iconRect, entry.sprite, WHITE);
    }
    // On the wide card the name starts 30 px after the badge and ends 30 px before the right edge:
    // 354.4 + 455.6 = 810 of 840.
    const Rect labelRect =
        wide ? Rect{badgeRect.x + badge + 30, 0, r.width - badgeRect.x - badge - 60, r.height}
             : Rect{12, 10, r.width - 24, 76};
    Text& label = AddText(card, "Label", labelRect, entry.label, wide ? 64 : 48, WHITE, true);
    label.bestFit = true;
    label.bestFitMinSize = 36;
    return card;
}

void BuildGamesForm(GameObject& root) {
    constexpr Vec2 PANEL{940, 1320};
    FormParts parts = BeginForm(root, PANEL);
    GameObject& panel = *parts.panel;
    FormComponents& c = *parts.components;

    AddImage(panel, "Ribbon_Lip", {220, 1162, 500, 120}, "rounded",
             Lerp(RIBBON, Color{0, 0, 0, 1}, 0.15f));
    Image& ribbon = AddImage(panel, "Ribbon", {220, 1170, 500, 120}, "rounded", RIBBON);
    AddText(ribbon.GetGameObject(), "Text_Games_Title", {0, 0, 500, 120}, F::TEXT_GAMES_TITLE, 64,
            WHITE, true);
    Button& close = AddCloseButton(panel, F::BUTTON_X, {790, 1172, 130, 130});

    // Two columns of side games, the tic-tac-toe panel across the bottom.
    constexpr float MARGIN = 50, GAP = 40, CARD_W = (PANEL.x - 2 * MARGIN - GAP) / 2;
    constexpr float CARD_H = 330, WIDE_H = 250, BOTTOM = 62;
    // The extra 12 leaves room for the upper card's lip, so 40 px stay visible between rows. Here
    // row2 = 62 + 250 + 40 + 12 = 364 and row1 = 364 + 330 + 40 + 12 = 746. The top row ends at
    // 1076, below the ribbon's lip at 1162.
    const float row2 = BOTTOM + WIDE_H + GAP + 12;
    const float row1 = row2 + CARD_H + GAP + 12;
    const float left = MARGIN, right = MARGIN + CARD_W + GAP;

    GameObject& coop =
        AddGameCard(panel, {F::GAME_COOP, "Chicken Coop", "egg", Color::Rgb(255, 160, 72)},
                    {left, row1, CARD_W, CARD_H});
    GameObject& farm =
        AddGameCard(panel, {F::GAME_FARM, "Farm", "vegetables", Color::Rgb(112, 196, 84)},
                    {right, row1, CARD_W, CARD_H});
    GameObject& egg =
        AddGameCard(panel, {F::GAME_EGG, "Egg Jump", "star", Color::Rgb(90, 170, 240)},
                    {left, row2, CARD_W, CARD_H});
    GameObject& puzzle =
        AddGameCard(panel, {F::GAME_PUZZLE, "Puzzle", "games", Color::Rgb(176, 120, 232)},
                    {right, row2, CARD_W, CARD_H});
    GameObject& xo =
        AddGameCard(panel, {F::GAME_TIC_TAC_TOE, "Tic-Tac-Toe", "", Color::Rgb(244, 112, 150)},
                    {left, BOTTOM, PANEL.x - 2 * MARGIN, WIDE_H});

    // Must match GAMES_ANIMATOR_COOP and GAMES_ANIMATOR_FARM; the other cards have animators too,
    // but are not listed.
    c.animatorComponents = {coop.GetComponent<Animator>(), farm.GetComponent<Animator>()};
    // This order gives button slots 0 to 4. The close button was created first, yet goes in last
    // as slot 5, so a new game put before it would shift its slot.
    for (GameObject* entry : {&coop, &farm, &egg, &puzzle, &xo})
        c.buttonComponents.push_back(entry->GetComponent<Button>());
    c.buttonComponents.push_back(&close);
    FinishForm(parts);
}

}  // namespace

void RegisterMainFormTemplates(Engine& engine) {
    // FormsManager::ShowForm instantiates by template name, so its formTemplates entries have to
    // use these same names.
    engine.RegisterTemplate(std::string(F::TEMPLATE_LEVEL_UP), BuildLevelUpForm);
    engine.RegisterTemplate(std::string(F::TEMPLATE_EXIT), BuildExitForm);
    engine.RegisterTemplate(std::string(F::TEMPLATE_GAMES), BuildGamesForm);
}

}  // namespace mb
