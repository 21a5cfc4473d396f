// The coop's four forms: the way home, buying a place, selling the eggs and how to play. Each
// grows in and shrinks away like every form of the game.
#include <string>

#include "coop/coop_content.h"
#include "coop/main_prefs_coop.h"
#include "core/palette.h"
#include "ui/form_components.h"
#include "ui/form_frame.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using namespace palette;
using P = MainPrefsCoop;
using F = CoopForms;
using ui_kit::AddImage;
using ui_kit::AddText;
using ui_kit::BeginForm;
using ui_kit::FormParts;
using ui_kit::Place;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color RIBBON = Color::Rgb(255, 160, 72);
constexpr Color SOFT = Color::Rgb(255, 240, 214);
constexpr Color COIN_GOLD = Color::Rgb(232, 160, 20);
constexpr Color LEVEL_RED = Color::Rgb(220, 70, 60);

using ui_kit::AddFormButton;

// Places the ribbon from the panel's size, so it keeps its distance from the top edge: a 900 by
// 620 panel gives x 100, y 470, width 700. The text is inset by 20 on both sides. The returned
// label matters only to a form whose title is filled in later.
Text& AddTitle(GameObject& panel, std::string_view name, Vec2 size, std::string_view text) {
    AddImage(panel, "Ribbon", {100, size.y - 150, size.x - 200, 120}, "rounded", RIBBON);
    return AddText(panel, name, {120, size.y - 150, size.x - 240, 120}, text, 60, WHITE, true);
}

// Gives the four forms the same timings. Each builder calls it last, when the panel and its
// component lists are complete.
void Finish(FormParts& parts) {
    ui_kit::FinishForm(parts, "Form_Coop",
                       {.openSeconds = 0.35f, .closeSeconds = 0.25f, .destroySeconds = 0.05f});
}

void BuildGoHome(GameObject& root) {
    constexpr Vec2 SIZE{900, 620};
    FormParts parts = BeginForm(root, SIZE);
    GameObject& panel = *parts.panel;
    AddTitle(panel, "Text_Go_Home_Title", SIZE, "Pause");
    AddText(panel, "Text_Go_Home", {60, 260, 780, 160}, "Go back to the cow?", 52, INK, true);
    Button& home =
        AddFormButton(panel, P::BUTTON_GO_HOME, {60, 60, 370, 140}, GREEN_BUTTON, "Home");
    // The two buttons mirror each other: 60 to 430 and 470 to 840 leave margins of 60 and a gap of
    // 40. This one shares its name with the sell form's close button and the OK of the how-to-play
    // form.
    Button& stay = AddFormButton(panel, P::BUTTON_X, {470, 60, 370, 140}, RIBBON, "Stay");
    parts.components->buttonComponents = {&home, &stay};
    Finish(parts);
}

// Texts that depend on the player or the place are created empty, to be filled in once the form
// exists.
void BuildBuyChicken(GameObject& root) {
    constexpr Vec2 SIZE{900, 900};
    FormParts parts = BeginForm(root, SIZE);
    GameObject& panel = *parts.panel;
    Text& title = AddTitle(panel, F::TEXT_BUY_TITLE, SIZE, "");
    AddImage(panel, "Chicken_Back", {330, 480, 240, 240}, "circle", SOFT);
    // Centred on the circle behind it: both have their middle at 450, 600, so move or resize them
    // together.
    AddImage(panel, "Chicken_Icon", {360, 510, 180, 180}, "chicken", WHITE);
    Text& required =
        AddText(panel, F::TEXT_REQUIRED_LEVEL, {60, 400, 780, 70}, "", 44, LEVEL_RED, true);
    AddImage(panel, "Price_Coin", {230, 250, 120, 120}, "coin", WHITE);
    Text& price = AddText(panel, F::TEXT_PRICE, {360, 250, 300, 120}, "", 72, COIN_GOLD, true);
    AddImage(panel, "Level_Star", {80, 540, 130, 130}, "star", WHITE);
    // Uses the star's exact rectangle so that the number sits in its middle.
    Text& level = AddText(panel, F::TEXT_PLAYER_LEVEL, {80, 540, 130, 130}, "", 40, INK, true);
    Button& buy =
        AddFormButton(panel, P::BUTTON_BUY_CHICKEN, {200, 60, 500, 140}, GREEN_BUTTON, "Buy");
    Button& close = ui_kit::AddCloseButton(panel, P::BUTTON_X_BUY_CHICKEN, {760, 760, 130, 130});
    // Holds just the labels that start empty. The order here is the order of the list, so add new
    // labels with care for code that goes by position.
    parts.components->textComponents = {&title, &required, &price, &level};
    parts.components->buttonComponents = {&buy, &close};
    Finish(parts);
}

void BuildSellEggs(GameObject& root) {
    constexpr Vec2 SIZE{900, 760};
    FormParts parts = BeginForm(root, SIZE);
    GameObject& panel = *parts.panel;
    // The ribbon's wording is fixed, so its label is not kept; the line below it is the one that
    // changes and carries TEXT_SELL_TITLE.
    AddTitle(panel, "Text_Sell_Ribbon", SIZE, "Eggs");
    Text& title = AddText(panel, F::TEXT_SELL_TITLE, {60, 420, 780, 100}, "", 54, INK, true);
    AddImage(panel, "Sell_Coin", {250, 250, 140, 140}, "coin", WHITE);
    Text& coins = AddText(panel, F::TEXT_SELL_COINS, {400, 250, 260, 140}, "", 80, COIN_GOLD, true);
    Button& sell =
        AddFormButton(panel, P::BUTTON_SELL_EGGS, {200, 60, 500, 140}, GREEN_BUTTON, "Sell");
    Button& close = ui_kit::AddCloseButton(panel, P::BUTTON_X, {760, 620, 130, 130});
    parts.components->textComponents = {&title, &coins};
    parts.components->buttonComponents = {&sell, &close};
    Finish(parts);
}

void BuildHowToPlay(GameObject& root) {
    constexpr Vec2 SIZE{920, 1000};
    FormParts parts = BeginForm(root, SIZE);
    GameObject& panel = *parts.panel;
    AddTitle(panel, "Text_How_To_Play_Title", SIZE, "The coop");
    const char* lines[] = {"Tap a chicken to lift it.", "Tap it again to take its eggs.",
                           "Hens lay again after an hour.", "Sell eggs for coins, buy more nests."};
    // Rows start at y 700, 570, 440 and 310; at 110 high they leave gaps of 20, and the last stays
    // clear of the button, which ends at 200. The count must match the array above.
    for (int i = 0; i < 4; ++i)
        AddText(panel, "Text_How_To_Play_" + std::to_string(i),
                {60, 700.0f - 130.0f * static_cast<float>(i), 800, 110}, lines[i], 46, INK);
    Button& ok = AddFormButton(panel, P::BUTTON_X, {260, 60, 400, 140}, GREEN_BUTTON, "OK");
    parts.components->buttonComponents = {&ok};
    Finish(parts);
}

}  // namespace

// Hands over the builder functions under their names; no form is built here. The coop scene gives
// the same names to its forms manager, so both sides must use the CoopForms constants.
void RegisterCoopFormTemplates(Engine& engine) {
    engine.RegisterTemplate(std::string(F::TEMPLATE_GO_HOME), BuildGoHome);
    engine.RegisterTemplate(std::string(F::TEMPLATE_BUY_CHICKEN), BuildBuyChicken);
    engine.RegisterTemplate(std::string(F::TEMPLATE_SELL_EGGS), BuildSellEggs);
    engine.RegisterTemplate(std::string(F::TEMPLATE_HINT_COOP_PLAY), BuildHowToPlay);
}

}  // namespace mb
