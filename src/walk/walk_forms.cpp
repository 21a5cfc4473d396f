// The walk scene's forms: the pause form (what was collected so far, resume or go home) and the
// game-over form (the star rating, score and high score, OK and share). Both grow in and shrink
// away like every form of the game.
#include "walk/walk_forms.h"

#include <string>

#include "core/palette.h"
#include "ui/events_manager.h"
#include "ui/form_components.h"
#include "ui/form_frame.h"
#include "ui/ui_kit.h"
#include "walk/main_prefs_play.h"

namespace mb {

namespace {

using namespace palette;
using PP = MainPrefsPlay;
using ui_kit::AddImage;
using ui_kit::AddText;
using ui_kit::FormParts;
using ui_kit::Place;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color RIBBON = Color::Rgb(255, 190, 72);
constexpr Color SHARE_BLUE = Color::Rgb(86, 132, 230);
constexpr Color HOME_RED = Color::Rgb(244, 128, 102);

using ui_kit::AddFormButton;

// Runs last in both builders, once the panel's children and the component lists are in place, and
// gives both forms the same timings.
void Finish(FormParts& parts) {
    ui_kit::FinishForm(parts, "Form_Play",
                       {.openSeconds = 0.35f, .closeSeconds = 0.25f, .destroySeconds = 0.05f});
}

// Sizes follow the panel: a 900 by 900 panel gets a ribbon 700 wide at y 750, ending 20 below the
// top edge, and a title box of 660 that leaves 20 free at either end.
Text& Ribbon(GameObject& panel, Vec2 size, std::string_view title) {
    Image& ribbon =
        AddImage(panel, "Ribbon", {100, size.y - 150, size.x - 200, 130}, "rounded", RIBBON);
    return AddText(ribbon.GetGameObject(), "Text_Title", {20, 0, size.x - 240, 130}, title, 66,
                   WHITE, true);
}

void BuildPauseForm(GameObject& root) {
    constexpr Vec2 SIZE{900, 900};
    FormParts parts = ui_kit::BeginForm(root, SIZE);
    GameObject& panel = *parts.panel;
    Ribbon(panel, SIZE, "Paused");
    AddImage(panel, "Coin_Icon", {250, 560, 120, 120}, "coin", WHITE);
    Text& collected = AddText(panel, "Text_Collected", {380, 560, 300, 120},
                              WalkFormTexts::PAUSE_COINS, 72, INK, true);
    AddText(panel, "Text_Note", {60, 440, 780, 90}, WalkFormTexts::PAUSE_NOTE, 40, SOFT_INK);
    Button& resume =
        AddFormButton(panel, PP::BUTTON_GAME_RESUME, {150, 250, 600, 150}, GREEN_BUTTON, "Resume");
    Button& home =
        AddFormButton(panel, PP::BUTTON_GO_HOME, {150, 70, 600, 150}, HOME_RED, "Go Home");
    Button& close = ui_kit::AddCloseButton(panel, PP::BUTTON_X, {752, 752, 130, 130});
    FormComponents& c = *parts.components;
    // The lists are ordered. Here text 0 is the coin line, while in the game-over form text 0 is
    // the title, so an index is valid for one form and not for the other.
    c.textComponents = {&collected};
    c.buttonComponents = {&resume, &home, &close};
    Finish(parts);
}

void BuildGameOverForm(GameObject& root) {
    constexpr Vec2 SIZE{920, 1120};
    FormParts parts = ui_kit::BeginForm(root, SIZE);
    GameObject& panel = *parts.panel;
    Text& title = Ribbon(panel, SIZE, "Well done!");
    // Holds no texture at first. At 600 by 200 it has the same 3:1 shape as the 360 by 120 picture
    // from StarRatingPicture, which therefore fills it without distortion.
    GameObject& rating = Place(panel, "Rating", {160, 700, 600, 200}).GetGameObject();
    RawImage& stars = rating.AddComponent<RawImage>();
    Text& score = AddText(panel, "Text_Score", {60, 570, 800, 100}, "Score: 0", 64, INK, true);
    Text& high =
        AddText(panel, "Text_High_Score", {60, 480, 800, 80}, "High Score: 0", 48, SOFT_INK);
    Button& ok =
        AddFormButton(panel, PP::BUTTON_GAME_OVER_OK, {160, 250, 600, 150}, GREEN_BUTTON, "OK");
    Button& share =
        AddFormButton(panel, PP::BUTTON_GAME_SHARE, {160, 70, 600, 150}, SHARE_BLUE, "Share");
    FormComponents& c = *parts.components;
    // Title, score and high score sit at 0, 1 and 2; inserting a text in front shifts the ones
    // behind it.
    c.textComponents = {&title, &score, &high};
    c.rawImageComponents = {&stars};
    c.buttonComponents = {&ok, &share};
    Finish(parts);
}

}  // namespace

// Stores the builders under the names that BuildWalkScene later puts into the forms manager's
// template list.
void RegisterWalkForms(Engine& engine) {
    engine.RegisterTemplate(std::string(PP::TEMPLATE_FORM_PAUSE), BuildPauseForm);
    engine.RegisterTemplate(std::string(PP::TEMPLATE_FORM_GAME_OVER), BuildGameOverForm);
}

}  // namespace mb
