/*
 * Builds the farm's forms out of ui_kit parts and registers each builder as a template under the
 * name the forms manager finds by index. A builder lays out its panel with y growing upwards and
 * stores the labels and buttons that change later in FormComponents. GameManagerFarm finds those
 * by position alone, so the order in which a builder fills the lists is a contract with its
 * SetSlot calls and with BuyPlants.
 */
#include "farm/farm_forms.h"

#include <string>

#include "core/palette.h"
#include "farm/forms_manager_farm.h"
#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "ui/form_components.h"
#include "ui/form_frame.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using namespace palette;
using ui_kit::AddImage;
using ui_kit::AddText;
using ui_kit::FormParts;
using ui_kit::Place;
using FM = FormsManagerFarm;

constexpr Color WHITE{1, 1, 1, 1};
// Row v of this table, BUY, SELL and BUY_PRICES is the same vegetable, so the four must keep one
// order and PLANTS_COUNT entries.
constexpr std::string_view NAMES[] = {"Onions",    "Potatoes", "Carrots", "Cabbages",
                                      "Cucumbers", "Tomatoes", "Pumpkins"};
constexpr std::string_view BUY[] = {
    "Button_Buy_Onion",    "Button_Buy_Potato", "Button_Buy_Carrot", "Button_Buy_Cabbage",
    "Button_Buy_Cucumber", "Button_Buy_Tomato", "Button_Buy_Pumkin"};
constexpr std::string_view SELL[] = {
    "Button_Sell_Onions",    "Button_Sell_Potatoes", "Button_Sell_Carrots", "Button_Sell_Cabbages",
    "Button_Sell_Cucumbers", "Button_Sell_Tomatoes", "Button_Sell_Pumpkins"};

Button& AddButton(GameObject& parent, std::string_view name, Rect r, Color color,
                  std::string_view label) {
    // The lip is a copy of the button's shape, 8 units lower and a fifth of the way to black; it
    // goes in first so that the face covers it.
    AddImage(parent, std::string(name) + "_Lip", {r.x, r.y - 8, r.width, r.height}, "rounded",
             Lerp(color, Color{0, 0, 0, 1}, 0.2f));
    GameObject& o = Place(parent, name, r).GetGameObject();
    o.AddComponent<Image>("rounded", color);
    Button& button = o.AddComponent<Button>();
    o.AddComponent<Animator>(FormButtonController());
    AddText(o, "Label", {0, 0, r.width, r.height}, label, 44, WHITE, true);
    return button;
}

void Finish(FormParts& parts) {
    ui_kit::FinishForm(parts, "Form_Farm",
                       {.openSeconds = 0.3f, .closeSeconds = 0.25f, .destroySeconds = 0.05f});
}

// A form's title; beside a close button in the top corner it keeps clear of it on both sides,
// and at large text it shrinks to fit rather than run under the button.
Text& Title(GameObject& panel, float width, float top, std::string_view text,
            bool closeButton = false) {
    // Both sides give up the same width, which keeps the box centred: a 980 panel with a close
    // button leaves 680 for the title, a 900 panel without one leaves 820.
    const float inset = closeButton ? 150 : 40;
    Text& t =
        AddText(panel, "Title", {inset, top - 130, width - 2 * inset, 110}, text, 60, INK, true);
    t.bestFit = true;
    return t;
}

void BuildGoHome(GameObject& root) {
    FormParts parts = ui_kit::BeginForm(root, {900, 600});
    Title(*parts.panel, 900, 600, "Go back home?");
    AddText(*parts.panel, "Text_Note", {40, 260, 820, 100}, "Your farm keeps growing.", 40,
            SOFT_INK);
    AddButton(*parts.panel, "Button_Go_Home", {60, 60, 370, 140}, GREEN_BUTTON, "Home");
    AddButton(*parts.panel, "Button_X", {470, 60, 370, 140}, ORANGE_BUTTON, "Stay");
    Finish(parts);
}

void BuildPlantVegetables(GameObject& root) {
    FormParts parts = ui_kit::BeginForm(root, {980, 1400});
    GameObject& panel = *parts.panel;
    Title(panel, 980, 1400, "Sow a vegetable", true);
    FormComponents& c = *parts.components;
    for (int v = 0; v < MainPrefsFarm::PLANTS_COUNT; ++v) {
        // Rows step down by 150, from 1120 for the first to 220 for the seventh, which leaves the
        // space below for the player's level.
        const float y = 1120 - v * 150.0f;
        AddText(panel, std::string("Name_") + std::string(NAMES[v]), {60, y, 420, 130}, NAMES[v],
                48, INK);
        AddImage(panel, "Price_Coin", {480, y + 25, 80, 80}, "coin", WHITE);
        // Slots 0 to 6 hold the prices. BuyPlants parses this text back into the amount it
        // charges, so it must stay a bare whole number.
        c.textComponents.push_back(&AddText(panel, "Text_Price_" + std::to_string(v),
                                            {570, y, 130, 130}, std::to_string(BUY_PRICES[v]), 48,
                                            INK, true));
        c.buttonComponents.push_back(
            &AddButton(panel, BUY[v], {720, y + 5, 220, 125}, GREEN_BUTTON, "Buy"));
    }
    // The player's level, in a star as on the level-required form.
    AddText(panel, "Label_Level", {60, 60, 300, 100}, "Your level", 44, SOFT_INK);
    AddImage(panel, "Level_Star", {360, 40, 140, 140}, "star", WHITE);
    // Added after the seven prices, so it lands in slot 7, where ShowFormAddPlant writes the
    // level.
    c.textComponents.push_back(
        &AddText(panel, "Text_Level", {360, 52, 140, 110}, "", 48, INK, true));
    ui_kit::AddCloseButton(panel, "Button_X_Add_Plant", {830, 1250, 130, 130});
    Finish(parts);
}

void BuildFarmShop(GameObject& root) {
    // Seven rows under the title and nothing below them, so the panel ends under the last row.
    constexpr float HEIGHT = 1260;
    FormParts parts = ui_kit::BeginForm(root, {980, HEIGHT});
    GameObject& panel = *parts.panel;
    Title(panel, 980, HEIGHT, "Sell the harvest", true);
    FormComponents& c = *parts.components;
    // Each row makes a stock and a price label, but the slots are grouped by kind, so the two are
    // gathered apart and joined after the loop.
    std::vector<Handle<Text>> counts, prices;
    for (int v = 0; v < MainPrefsFarm::PLANTS_COUNT; ++v) {
        // With HEIGHT at 1260 the rows run from 980 down to 80.
        const float y = HEIGHT - 280 - v * 150.0f;
        AddText(panel, std::string("Name_") + std::string(NAMES[v]), {40, y, 360, 130}, NAMES[v],
                46, INK);
        counts.push_back(&AddText(panel, "Text_Stock_" + std::to_string(v), {400, y, 130, 130}, "0",
                                  48, INK, true));
        AddImage(panel, "Price_Coin", {540, y + 25, 80, 80}, "coin", WHITE);
        prices.push_back(&AddText(panel, "Text_Sell_Price_" + std::to_string(v), {620, y, 110, 130},
                                  "0", 48, INK, true));
        Button& sell = AddButton(panel, SELL[v], {740, y + 5, 200, 125}, ORANGE_BUTTON, "Sell");
        c.buttonComponents.push_back(&sell);
        // An overlay that starts fully transparent and ignores the pointer, so it changes nothing
        // until DisableSellButton colours it to grey out a row with no stock.
        RawImage& picture = sell.GetGameObject().AddComponent<RawImage>();
        picture.raycastTarget = false;
        picture.color = Color{1, 1, 1, 0};
        c.rawImageComponents.push_back(&picture);
    }
    // Stocks take slots 0 to 6 and prices 7 to 13, as ShowFormFarmShop and Sell expect.
    c.textComponents = counts;
    c.textComponents.insert(c.textComponents.end(), prices.begin(), prices.end());
    ui_kit::AddCloseButton(panel, "Button_X_Farm_Shop", {830, HEIGHT - 150, 130, 130});
    Finish(parts);
}

void BuildDeletePlant(GameObject& root) {
    FormParts parts = ui_kit::BeginForm(root, {900, 640});
    Title(*parts.panel, 900, 640, "Clear this soil?");
    AddImage(*parts.panel, "Coin", {300, 330, 90, 90}, "coin", WHITE);
    // This text is only shown: DeletePlantPlace charges PRICE_DELETE_PLACE, so a change of price
    // has to be made in both.
    AddText(*parts.panel, "Text_Price", {400, 320, 300, 110}, "990", 56, INK);
    AddButton(*parts.panel, "Button_Delete_Plant_Place", {60, 60, 370, 140}, ORANGE_BUTTON,
              "Clear");
    AddButton(*parts.panel, "Button_X", {470, 60, 370, 140}, GREEN_BUTTON, "Keep");
    Finish(parts);
}

void BuildLevelRequired(GameObject& root) {
    FormParts parts = ui_kit::BeginForm(root, {900, 760});
    GameObject& panel = *parts.panel;
    AddImage(panel, "Star", {340, 460, 220, 220}, "star", WHITE);
    Text& level = AddText(panel, "Text_Required_Level", {340, 480, 220, 180}, "", 72, INK, true);
    Text& message = AddText(panel, "Text_Level_Message", {40, 180, 820, 260}, "", 40, INK);
    message.bestFit = true;
    // The text may shrink from 40 to no less than 36 to fit a long message.
    message.bestFitMinSize = 36;
    AddButton(panel, "Button_X_Level_Required", {265, 40, 370, 130}, GREEN_BUTTON, "OK");
    // Slot 0 is the number in the star and slot 1 the sentence; ShowFormAddPlantLevelRequired
    // fills both.
    parts.components->textComponents = {&level, &message};
    Finish(parts);
}

void BuildHowToPlay(GameObject& root) {
    FormParts parts = ui_kit::BeginForm(root, {940, 1000});
    GameObject& panel = *parts.panel;
    Title(panel, 940, 1000, "How to farm");
    const char* lines[] = {"Tap a + to sow a vegetable.", "Tap the blue pin to water it.",
                           "Ripe? Tap it to harvest.", "Sell the harvest for coins.",
                           "The well on the left gives water."};
    // The count must match lines; the rows go from 740 down to 260, clear of the button's top edge
    // at 180.
    for (int k = 0; k < 5; ++k)
        AddText(panel, "Line", {60, 740 - k * 120.0f, 820, 100}, lines[k], 44, INK);
    AddButton(panel, "Button_X", {285, 50, 370, 130}, GREEN_BUTTON, "OK");
    Finish(parts);
}

}  // namespace

void RegisterFarmForms(Engine& engine, FormsManagerFarm& forms) {
    const std::pair<int, void (*)(GameObject&)> builders[] = {
        {FM::FORM_GO_HOME, BuildGoHome},
        {FM::FORM_PLANT_VEGETABLES, BuildPlantVegetables},
        {FM::FORM_FARM_SHOP, BuildFarmShop},
        {FM::FORM_DELETE_PLANT, BuildDeletePlant},
        {FM::FORM_ADD_PLANTS_LEVEL_REQUIRED, BuildLevelRequired},
        {FM::FORM_HOW_TO_PLAY, BuildHowToPlay},
    };
    // Indexed by the FORM_ constants, so entry 2 has to be the shop's name. The order of builders
    // is free, since each carries its own index.
    const char* names[] = {"Form_Farm_Go_Home",        "Form_Farm_Plant",
                           "Form_Farm_Shop",           "Form_Farm_Delete",
                           "Form_Farm_Level_Required", "Form_Farm_How_To_Play"};
    for (const auto& [index, build] : builders) {
        engine.RegisterTemplate(names[index], build);
        forms.formTemplates[static_cast<size_t>(index)] = names[index];
    }
}

}  // namespace mb
