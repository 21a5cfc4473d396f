// The shop form, the houses form and the yard pieces of the shop, built in code at the 1080 x 1920
// reference. Prices come from the tables in shop_content.h; every item keeps the layout the
// controllers read: child 0 the picture (it plays "Alpha"), child 1 the price tag (child 0 the
// price text), child 2 the owned mark. Touch targets are at least 120 px, texts at least 36 px.
#include "shop/shop_content.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/main_prefs.h"
#include "core/palette.h"
#include "cow/cow_skin.h"
#include "platform/engine/engine.h"
#include "shop/house_models.h"
#include "ui/events_manager.h"
#include "ui/form_components.h"
#include "ui/form_frame.h"
#include "ui/forms_content.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using namespace palette;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color RIBBON = Color::Rgb(255, 190, 72);
constexpr Color CARD = Color::Rgb(238, 246, 255);
constexpr Color TAG = Color::Rgb(255, 244, 214);
constexpr Color OWNED = Color::Rgb(96, 192, 92);
constexpr Color WORN = Color::Rgb(255, 156, 60);
constexpr Color DARK = Color::Rgb(52, 48, 56);
constexpr Color PINK = Color::Rgb(250, 170, 180);
constexpr Color ORANGE = Color::Rgb(255, 160, 60);
constexpr Color TAB_SELECTED = Color::Rgb(96, 192, 92);
constexpr Color TAB_IDLE = Color::Rgb(190, 198, 210);

// --- Canvas helpers ---

using ui_kit::Place;

using ui_kit::AddImage;

// A shape turned about its own centre (drawings of animals, houses and windmills).
Image& Shape(GameObject& parent, std::string_view name, Rect r, const std::string& sprite,
             Color color, float degrees = 0) {
    GameObject& o = parent.CreateChild(std::string(name));
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {r.x + r.width / 2, r.y + r.height / 2};
    rt.sizeDelta = {r.width, r.height};
    if (degrees != 0) o.GetTransform().SetLocalEulerAngles({0, 0, degrees});
    Image& image = o.AddComponent<Image>(sprite, color);
    image.raycastTarget = false;
    return image;
}

Text& AddText(GameObject& parent, std::string_view name, Rect r, std::string_view text, int size,
              Color color, bool bold = true, TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text& t = Place(parent, name, r).GetGameObject().AddComponent<Text>(std::string(text), size);
    t.color = color;
    t.alignment = alignment;
    t.bold = bold;
    t.raycastTarget = false;
    t.bestFit = true;
    t.bestFitMinSize = std::min(size, ui_kit::SMALLEST_TEXT);
    return t;
}

// The press pulse of a shop item's picture ("Alpha"), back to rest.
std::shared_ptr<const AnimatorController> ItemController() {
    static const auto controller = ControllerBuilder("Shop_Item")
                                       .State("Item_Idle", 1.0f, LOOP)
                                       .Default()
                                       .Scale({{0, {1, 1, 1}}, {1, {1, 1, 1}}})
                                       .State(std::string(ShopManager::STATE_ALPHA), 0.3f)
                                       .Scale({{0, {1, 1, 1}},
                                               {0.35f, {0.82f, 0.82f, 1}},
                                               {0.7f, {1.08f, 1.08f, 1}},
                                               {1, {1, 1, 1}}},
                                              Ease::Smooth)
                                       .Next("Item_Idle")
                                       .Build();
    return controller;
}

// A holder for a picture that scales about its centre when pressed.
GameObject& Picture(GameObject& parent, std::string_view name, Rect r) {
    GameObject& o = parent.CreateChild(std::string(name));
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {r.x + r.width / 2, r.y + r.height / 2};
    rt.sizeDelta = {r.width, r.height};
    o.AddComponent<Animator>(ItemController());
    return o;
}

// A card button with a darker lip under it.
GameObject& Card(GameObject& parent, std::string_view name, Rect r, Color color) {
    AddImage(parent, std::string(name) + "_Lip", {r.x, r.y - 8, r.width, r.height}, "rounded",
             Lerp(color, Color{0, 0, 0, 1}, 0.18f));
    GameObject& o = Place(parent, name, r).GetGameObject();
    o.AddComponent<Image>("rounded", color);
    o.AddComponent<Button>();
    return o;
}

// Child 1: the price with a coin (and the level it needs); child 2: the owned mark (hidden).
void PriceTagAndMark(GameObject& item, float width, int price, int level) {
    // Named after the item, so a play script can address one item's tag or mark.
    GameObject& tag = Place(item, item.Name() + "_Price", {12, 12, width - 24, 70}).GetGameObject();
    tag.AddComponent<Image>("rounded", TAG).raycastTarget = false;
    AddText(tag, "Text_Price", {70, 0, width - 100, 70}, std::to_string(price), 44, INK);
    AddImage(tag, "Coin", {12, 9, 52, 52}, "coin", WHITE);
    // The level needed sits just above the tag and goes with it once the item is owned.
    if (level > 1)
        AddText(tag, item.Name() + "_Level", {-12, 72, width, 44}, "Level " + std::to_string(level),
                36, SOFT_INK, false);
    GameObject& mark =
        Place(item, item.Name() + "_Owned", {12, 12, width - 24, 70}).GetGameObject();
    mark.AddComponent<Image>("rounded", OWNED).raycastTarget = false;
    // The check mark says "owned" to a player who cannot tell the green from the tag's cream.
    AddImage(mark, "Check", {6, 11, 48, 48}, "check", WHITE);
    AddText(mark, "Text_Owned", {58, 0, width - 86, 70}, "Owned", 40, WHITE);
    mark.SetActive(false);
}

// The skin the cow wears now: a badge laid over the owned mark, after the item's other children;
// hidden until the shop shows it.
void WornMark(GameObject& item, float width) {
    GameObject& mark =
        Place(item, item.Name() + std::string(ShopManager::SUFFIX_WORN), {12, 12, width - 24, 70})
            .GetGameObject();
    mark.AddComponent<Image>("rounded", WORN).raycastTarget = false;
    AddImage(mark, "Star", {12, 11, 48, 48}, "star", WHITE);
    AddText(mark, "Text_Worn", {56, 0, width - 90, 70}, "Worn", 40, WHITE);
    mark.SetActive(false);
}

// --- Pictures (drawn in a 200 x 200 box) ---

void DrawChicken(GameObject& p) {
    Shape(p, "Leg_A", {82, 14, 12, 40}, "rounded", ORANGE);
    Shape(p, "Leg_B", {112, 14, 12, 40}, "rounded", ORANGE);
    Shape(p, "Body", {30, 40, 140, 115}, "circle", WHITE);
    Shape(p, "Tail", {18, 100, 50, 50}, "circle", Color::Rgb(236, 236, 236));
    Shape(p, "Wing", {62, 66, 72, 52}, "circle", Color::Rgb(226, 226, 232));
    Shape(p, "Head", {112, 108, 72, 72}, "circle", WHITE);
    Shape(p, "Comb_A", {128, 168, 26, 26}, "circle", CIRCLE_RED);
    Shape(p, "Comb_B", {148, 162, 24, 24}, "circle", CIRCLE_RED);
    Shape(p, "Beak", {174, 128, 28, 20}, "rounded", ORANGE, 10);
    Shape(p, "Eye", {154, 140, 13, 13}, "circle", DARK);
}

void DrawPig(GameObject& p) {
    Shape(p, "Ear_A", {34, 128, 50, 50}, "rounded", Lerp(PINK, CIRCLE_RED, 0.25f), 30);
    Shape(p, "Ear_B", {116, 128, 50, 50}, "rounded", Lerp(PINK, CIRCLE_RED, 0.25f), -30);
    Shape(p, "Face", {24, 24, 152, 144}, "circle", PINK);
    Shape(p, "Snout", {62, 44, 76, 54}, "circle", Lerp(PINK, CIRCLE_RED, 0.3f));
    Shape(p, "Nostril_A", {80, 62, 12, 16}, "circle", Lerp(PINK, DARK, 0.6f));
    Shape(p, "Nostril_B", {108, 62, 12, 16}, "circle", Lerp(PINK, DARK, 0.6f));
    Shape(p, "Eye_A", {66, 110, 16, 16}, "circle", DARK);
    Shape(p, "Eye_B", {118, 110, 16, 16}, "circle", DARK);
}

// A horse's long face, seen from the front.
void DrawHorse(GameObject& p) {
    const Color coat = Color::Rgb(176, 116, 64);
    const Color mane = Color::Rgb(90, 58, 36);
    Shape(p, "Ear_A", {52, 150, 30, 50}, "rounded", coat, 20);
    Shape(p, "Ear_B", {118, 150, 30, 50}, "rounded", coat, -20);
    Shape(p, "Head", {56, 30, 88, 150}, "rounded", coat);
    Shape(p, "Forelock_A", {72, 154, 30, 30}, "circle", mane);
    Shape(p, "Forelock_B", {96, 150, 32, 32}, "circle", mane);
    Shape(p, "Blaze", {92, 70, 16, 74}, "rounded", WHITE);
    Shape(p, "Muzzle", {46, 10, 108, 66}, "circle", Color::Rgb(226, 190, 150));
    Shape(p, "Nostril_A", {72, 34, 14, 16}, "circle", DARK);
    Shape(p, "Nostril_B", {114, 34, 14, 16}, "circle", DARK);
    Shape(p, "Eye_A", {50, 116, 20, 20}, "circle", DARK);
    Shape(p, "Eye_B", {130, 116, 20, 20}, "circle", DARK);
}

void DrawCowHead(GameObject& p, const CowSkinLook& look) {
    Shape(p, "Horn_A", {44, 150, 24, 42}, "rounded", HORN, 25);
    Shape(p, "Horn_B", {132, 150, 24, 42}, "rounded", HORN, -25);
    Shape(p, "Ear_A", {4, 112, 56, 34}, "circle", look.body);
    Shape(p, "Ear_B", {140, 112, 56, 34}, "circle", look.body);
    Shape(p, "Head", {34, 24, 132, 150}, "circle", look.body);
    if (look.pattern != CowPatchPattern::Solid)
        Shape(p, "Patch_A", {48, 110, 50, 44}, "circle", look.patch);
    if (look.pattern == CowPatchPattern::Spots)
        Shape(p, "Patch_B", {118, 128, 34, 30}, "circle", look.patch);
    Shape(p, "Snout", {54, 26, 92, 60}, "circle", COW_PINK);
    Shape(p, "Nostril_A", {76, 46, 12, 14}, "circle", Lerp(COW_PINK, DARK, 0.6f));
    Shape(p, "Nostril_B", {112, 46, 12, 14}, "circle", Lerp(COW_PINK, DARK, 0.6f));
    const Color eye = look.body.r + look.body.g + look.body.b < 1.2f ? WHITE : DARK;
    Shape(p, "Eye_A", {70, 100, 16, 18}, "circle", eye);
    Shape(p, "Eye_B", {114, 100, 16, 18}, "circle", eye);
}

void DrawHouse(GameObject& p, const HouseLook& look) {
    Shape(p, "Sky", {4, 4, 192, 192}, "circle", Color::Rgb(200, 230, 250));
    // A square turned on its corner makes the roof; the walls cover its lower half.
    Shape(p, "Roof", {50, 82, 100, 100}, "rounded", look.roof, 45);
    Shape(p, "Walls", {40, 16, 120, 118}, "rounded", look.wall);
    Shape(p, "Door", {86, 16, 32, 58}, "rounded", look.door);
    Shape(p, "Window_A", {52, 70, 26, 26}, "rounded", Color::Rgb(150, 214, 250));
    Shape(p, "Window_B", {126, 70, 26, 26}, "rounded", Color::Rgb(150, 214, 250));
    if (look.tall) {
        Shape(p, "Window_C", {52, 104, 26, 22}, "rounded", Color::Rgb(150, 214, 250));
        Shape(p, "Window_D", {126, 104, 26, 22}, "rounded", Color::Rgb(150, 214, 250));
    }
}

void DrawWindmill(GameObject& p, const WindmillLook& look) {
    Shape(p, "Sky", {4, 4, 192, 192}, "circle", Color::Rgb(170, 214, 246));
    Shape(p, "Base", {64, 12, 72, 70}, "rounded", look.tower);
    Shape(p, "Tower", {76, 60, 48, 80}, "rounded", look.tower);
    Shape(p, "Cap", {72, 118, 56, 46}, "circle", look.cap);
    const int sails = look.sails;
    // Opposite sails make one bar across the hub.
    for (int i = 0; i < sails / 2; ++i) {
        const float degrees = 45.0f + 360.0f * static_cast<float>(i) / static_cast<float>(sails);
        Shape(p, "Sail_" + std::to_string(i), {16, 128, 168, 24}, "rounded", look.sail, degrees);
    }
    Shape(p, "Hub", {88, 128, 24, 24}, "circle", Color::Rgb(140, 92, 52));
}

// --- Form frame (backdrop, record, dispatcher, panel, motion) ---

using ui_kit::FormParts;

// The shared frame with the form's title on a ribbon across the panel's top.
FormParts BeginForm(GameObject& root, Vec2 panelSize, std::string_view title) {
    FormParts parts = ui_kit::BeginForm(root, panelSize, 20);
    GameObject& panel = *parts.panel;
    const float ribbonX = (panelSize.x - 480) / 2;
    AddImage(panel, "Ribbon_Lip", {ribbonX, panelSize.y - 172, 480, 120}, "rounded",
             Lerp(RIBBON, Color{0, 0, 0, 1}, 0.15f));
    Image& ribbon =
        AddImage(panel, "Ribbon", {ribbonX, panelSize.y - 164, 480, 120}, "rounded", RIBBON);
    AddText(ribbon.GetGameObject(), "Text_Title", {0, 0, 480, 120}, title, 64, WHITE);
    return parts;
}

void CloseButton(GameObject& panel, std::string_view name, Vec2 panelSize) {
    ui_kit::AddCloseButton(panel, name, {panelSize.x - 150, panelSize.y - 168, 130, 130});
}

// The panel scales, the backdrop and the panel fade.
void FinishForm(FormParts& parts) {
    ui_kit::FinishForm(parts, "Shop_Form",
                       {.openSeconds = MainForms::OPEN_SECONDS,
                        .closeSeconds = MainForms::CLOSE_SECONDS,
                        .destroySeconds = MainForms::DESTROY_SECONDS,
                        .openOvershoot = 1.04f,
                        .closeOvershoot = 1.03f});
}

// --- Shop form ---

constexpr Vec2 SHOP_PANEL{1000, 1500};
constexpr float PAGE_WIDTH = 960;
constexpr float PAGE_HEIGHT = 1100;

// The pages show one at a time: each squeezes towards its own side while the other grows (with
// less motion, one page takes the other's place at once).
std::shared_ptr<const AnimatorController> PagesController() {
    static const auto controller =
        ControllerBuilder("Shop_Pages")
            .State(std::string(ShopManager::STATE_SCROLL_TO_PAGE_1), 3.0f)
            .Default()
            .Calm(CalmMotion::HoldStart)
            .Scale("Page_1", {{0, {1, 1, 1}}, {1, {1, 1, 1}}})
            .Scale("Page_2", {{0, {0, 1, 1}}, {1, {0, 1, 1}}})
            .State(std::string(ShopManager::STATE_SCROLL_TO_PAGE_2), 3.0f)
            .Calm(CalmMotion::HoldStart)
            .Scale("Page_1", {{0, {0, 1, 1}}, {1, {0, 1, 1}}})
            .Scale("Page_2", {{0, {1, 1, 1}}, {1, {1, 1, 1}}})
            .Build();
    return controller;
}

GameObject& Page(GameObject& pages, std::string_view name, float pivotX) {
    GameObject& o = pages.CreateChild(std::string(name));
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {pivotX, 0.5f};
    rt.anchoredPosition = {pivotX * PAGE_WIDTH, PAGE_HEIGHT / 2};
    rt.sizeDelta = {PAGE_WIDTH, PAGE_HEIGHT};
    return o;
}

// Water, food and milk: the button bounces (its own state machine), the picture inside its
// "Content" pulses on a press, the count sits in a badge.
GameObject& CounterButton(GameObject& page, std::string_view name, Rect r, Color color,
                          const std::string& icon, std::string_view label,
                          std::string_view priceText, std::string_view countName, Text*& count,
                          Animator*& animator) {
    AddImage(page, std::string(name) + "_Lip", {r.x, r.y - 8, r.width, r.height}, "rounded",
             Lerp(color, Color{0, 0, 0, 1}, 0.18f));
    GameObject& button = Place(page, name, r).GetGameObject();
    // The bounce scales about the centre.
    auto* rt = button.GetComponent<RectTransform>();
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {r.x + r.width / 2, r.y + r.height / 2};
    button.AddComponent<Image>("rounded", color);
    button.AddComponent<Button>();
    animator = &button.AddComponent<Animator>(ButtonController());

    GameObject& content = Place(button, "Content", {0, 0, r.width, r.height}).GetGameObject();
    GameObject& picture = Picture(content, "Icon", {(r.width - 130) / 2, 120, 130, 130});
    AddImage(picture, "Icon_Back", {-10, -10, 150, 150}, "circle", Color::Rgb(255, 255, 255, 200));
    AddImage(picture, "Icon_Image", {5, 5, 120, 120}, icon, WHITE);
    AddText(content, "Label", {0, 70, r.width, 50}, label, 40, WHITE);
    GameObject& price = Place(content, "Price", {20, 12, r.width - 40, 60}).GetGameObject();
    price.AddComponent<Image>("rounded", Color::Rgb(255, 255, 255, 230)).raycastTarget = false;
    AddImage(price, "Coin", {10, 6, 48, 48}, "coin", WHITE);
    AddText(price, "Text_Price", {60, 0, r.width - 110, 60}, priceText, 40, INK);

    GameObject& badge =
        Place(content, "Badge", {r.width - 96, r.height - 96, 86, 86}).GetGameObject();
    badge.AddComponent<Image>("circle", WHITE).raycastTarget = false;
    count = &AddText(badge, countName, {0, 0, 86, 86}, "0", 44, INK);
    return button;
}

GameObject& FlaskButton(GameObject& page, std::string_view name, Rect r, Color color,
                        std::string_view sign, std::string_view label) {
    GameObject& button = Card(page, name, r, color);
    GameObject& picture = Picture(button, "Icon", {20, 30, 160, 160});
    Shape(picture, "Neck", {58, 100, 44, 56}, "rounded", Color::Rgb(220, 236, 250));
    Shape(picture, "Cork", {60, 138, 40, 22}, "rounded", Color::Rgb(186, 128, 74));
    Shape(picture, "Bottle", {16, 6, 128, 116}, "circle", Color::Rgb(220, 236, 250));
    Shape(picture, "Potion", {28, 14, 104, 92}, "circle", Lerp(color, WHITE, 0.35f));
    AddText(picture, "Sign", {28, 14, 104, 92}, sign, 72, WHITE);
    AddText(button, "Label", {190, 100, r.width - 200, 100}, label, 40, WHITE, true,
            TextAnchor::MiddleLeft);
    GameObject& price = Place(button, "Price", {190, 24, 200, 64}).GetGameObject();
    price.AddComponent<Image>("rounded", Color::Rgb(255, 255, 255, 230)).raycastTarget = false;
    AddImage(price, "Coin", {10, 8, 48, 48}, "coin", WHITE);
    AddText(price, "Text_Price", {60, 0, 130, 64},
            std::to_string(ShopManager::PRICE_MINUS_PLUS_ALL_VALUES), 40, INK);
    return button;
}

// An animal or skin: picture (child 0), price tag (child 1), owned mark (child 2), then a name.
template <class Draw>
GameObject& ItemCard(GameObject& page, std::string_view name, Rect r, int price, int level,
                     std::string_view label, Draw draw) {
    GameObject& item = Card(page, name, r, CARD);
    // Under the picture: the price tag, the level and (when given) the name.
    const float side = std::min(r.width - 40, r.height - 140 - (label.empty() ? 0 : 46));
    GameObject& picture =
        Picture(item, "Icon", {(r.width - side) / 2, r.height - side - 10, side, side});
    // Drawings are made in a 200 x 200 box and scaled into the picture.
    GameObject& drawing = Place(picture, "Drawing", {0, 0, 200, 200}).GetGameObject();
    drawing.GetTransform().SetLocalScale({side / 200, side / 200, 1});
    draw(drawing);
    PriceTagAndMark(item, r.width, price, level);
    if (!label.empty()) AddText(item, "Text_Name", {0, 128, r.width, 46}, label, 38, INK);
    // In the card's top corner, clear of the picture; shown while the level is not reached.
    if (level > 1) {
        GameObject& lock = AddImage(item, item.Name() + "_Lock",
                                    {r.width - 60, r.height - 60, 52, 52}, "padlock", WHITE)
                               .GetGameObject();
        lock.AddComponent<LevelLock>().requiredLevel = level;
        lock.SetActive(false);
    }
    return item;
}

void BuildPage1(GameObject& page, ShopManager& shop) {
    Text* water = nullptr;
    Text* food = nullptr;
    Text* milk = nullptr;
    Animator* a = nullptr;
    CounterButton(page, "Button_Buy_Water", {10, 760, 300, 330}, NEED_WATER, "water", "Water",
                  std::to_string(ShopManager::PRICE_WATER), "Text_Water_Count", water, a);
    shop.animatorBtnWater = a;
    CounterButton(page, "Button_Buy_Food", {330, 760, 300, 330}, NEED_FOOD, "food", "Food",
                  std::to_string(ShopManager::PRICE_FOOD), "Text_Food_Count", food, a);
    shop.animatorBtnFood = a;
    CounterButton(page, "Button_Sell_Milk", {650, 760, 300, 330}, MILK, "milk", "Sell milk",
                  "+" + std::to_string(ShopManager::PRICE_MILK), "Text_Milk_Count", milk, a);
    shop.animatorBtnSellMilk = a;
    shop.textWaterCount = water;
    shop.textFoodCount = food;
    shop.textMilkCount = milk;

    FlaskButton(page, "Button_Buy_Plus_All", {10, 500, 460, 220}, GREEN_BUTTON, "+",
                "All needs\nto 100%");
    FlaskButton(page, "Button_Buy_Minus_All", {490, 500, 460, 220}, PURPLE_BUTTON, "-",
                "All needs\nto 0%");

    AddText(page, "Text_Animals", {0, 420, PAGE_WIDTH, 60}, "Animals for the yard", 44, INK);
    const auto& prices = SHOP_FORM_PRICES;
    shop.transformChicken =
        &ItemCard(page, "Button_Buy_Chicken", {10, 20, 300, 390}, prices.chickens,
                  MainPrefs::LEVEL_REQUIRED_FOR_CHICKENS, "Chickens", DrawChicken);
    shop.transformPigs = &ItemCard(page, "Button_Buy_Pig", {330, 20, 300, 390}, prices.pigs,
                                   MainPrefs::LEVEL_REQUIRED_FOR_PIGS, "Pigs", DrawPig);
    shop.transformHourse = &ItemCard(page, "Button_Buy_Hourse", {650, 20, 300, 390}, prices.horse,
                                     MainPrefs::LEVEL_REQUIRED_FOR_HORSE, "Horse", DrawHorse);
}

void BuildPage2(GameObject& page, ShopManager& shop) {
    AddText(page, "Text_Skins", {0, 1040, PAGE_WIDTH, 60}, "Cow skins", 44, INK);
    constexpr float W = 225, H = 250;
    for (int j = 0; j < ShopManager::COW_SKIN_COUNT; ++j) {
        const float x = 10 + static_cast<float>(j % 4) * (W + 12);
        const float y = 770 - static_cast<float>(j / 4) * (H + 14);
        const CowSkinLook look = *FindCowSkinLook(j);
        GameObject& item =
            ItemCard(page, std::string(MainPrefs::PREFIX_BUTTON_COW_SKIN) + std::to_string(j),
                     {x, y, W, H}, SHOP_FORM_PRICES.skins[static_cast<size_t>(j)],
                     ShopManager::SKIN_LEVEL_REQUIRED[static_cast<size_t>(j)], "",
                     [look](GameObject& d) { DrawCowHead(d, look); });
        WornMark(item, W);
        shop.transformCategoryCowSkin.emplace_back(&item);
    }

    GameObject& houses = Card(page, "Button_Buy_House", {10, 10, 940, 180}, ORANGE_BUTTON);
    GameObject& picture = Picture(houses, "Icon", {30, 10, 300, 160});
    GameObject& house = Place(picture, "House", {0, 0, 200, 200}).GetGameObject();
    house.GetTransform().SetLocalScale({0.8f, 0.8f, 1});
    DrawHouse(house, HouseLookOf(1));
    GameObject& mill = Place(picture, "Windmill", {140, 0, 200, 200}).GetGameObject();
    mill.GetTransform().SetLocalScale({0.8f, 0.8f, 1});
    DrawWindmill(mill, WindmillLookOf(0));
    AddText(houses, "Label", {340, 0, 580, 180}, "Houses & windmills", 54, WHITE);
}

GameObject& PageTab(GameObject& panel, std::string_view name, Rect r, std::string_view label,
                    Color color) {
    GameObject& o = Place(panel, name, r).GetGameObject();
    auto* rt = o.GetComponent<RectTransform>();
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {r.x + r.width / 2, r.y + r.height / 2};
    o.AddComponent<Image>("rounded", color);
    o.AddComponent<Button>();
    o.AddComponent<Animator>(ItemController());
    // The label stands clear of the underline.
    AddText(o, "Label", {0, 26, r.width, r.height - 30}, label, 44, WHITE);
    GameObject& line = AddImage(o, ShopManager::TAB_UNDERLINE,
                                {r.width * 0.2f, 12, r.width * 0.6f, 10}, "rounded", WHITE)
                           .GetGameObject();
    line.SetActive(color == TAB_SELECTED);
    return o;
}

void BuildShopForm(GameObject& root) {
    FormParts parts = BeginForm(root, SHOP_PANEL, "Shop");
    GameObject& panel = *parts.panel;
    ShopManager& shop = root.AddComponent<ShopManager>();
    shop.colorPageSelected = TAB_SELECTED;
    shop.colorPageNoSelected = TAB_IDLE;

    GameObject& view =
        Place(panel, "Pages_View", {20, 190, PAGE_WIDTH, PAGE_HEIGHT}).GetGameObject();
    view.AddComponent<RectMask2D>();
    GameObject& pages = Place(view, "Pages", {0, 0, PAGE_WIDTH, PAGE_HEIGHT}).GetGameObject();
    GameObject& page1 = Page(pages, "Page_1", 0);
    GameObject& page2 = Page(pages, "Page_2", 1);
    page2.GetTransform().SetLocalScale({0, 1, 1});
    BuildPage1(page1, shop);
    BuildPage2(page2, shop);
    shop.animatorShopPanel = &pages.AddComponent<Animator>(PagesController());

    GameObject& tab1 =
        PageTab(panel, "Button_Shop_Page_1", {90, 40, 400, 124}, "Food & pets", TAB_SELECTED);
    GameObject& tab2 =
        PageTab(panel, "Button_Shop_Page_2", {510, 40, 400, 124}, "Skins & homes", TAB_IDLE);
    shop.imagePage1 = tab1.GetComponent<Image>();
    shop.imagePage2 = tab2.GetComponent<Image>();

    CloseButton(panel, MainForms::BUTTON_X, SHOP_PANEL);
    FinishForm(parts);
}

// --- Houses form ---

// Low enough to open under the hint's place.
constexpr Vec2 HOUSES_PANEL{1000, 1520};

void BuildHousesForm(GameObject& root) {
    FormParts parts = BeginForm(root, HOUSES_PANEL, "Houses");
    GameObject& panel = *parts.panel;
    ShopHouses& houses = root.AddComponent<ShopHouses>();

    constexpr Rect ITEMS{30, 30, 940, 1300};
    GameObject& items = Place(panel, "Items", ITEMS).GetGameObject();
    houses.transLayout = &items;
    constexpr float W = 300, H = 310, GAP = 20;
    auto slot = [&](int i) {
        return Rect{static_cast<float>(i % 3) * (W + GAP),
                    ITEMS.height - H - static_cast<float>(i / 3) * (H + 10), W, H};
    };
    for (int n = 0; n < CustomizeMainScene::HOUSE_COUNT; ++n) {
        const HouseLook& look = HouseLookOf(n);
        ItemCard(items, std::string(MainPrefs::PREF_PREFIX_HOUSE_) + std::to_string(n), slot(n),
                 HOUSES_FORM_PRICES.houses[static_cast<size_t>(n)],
                 CustomizeMainScene::HOUSE_LEVEL_REQUIRED[static_cast<size_t>(n)], look.name,
                 [&look](GameObject& d) { DrawHouse(d, look); });
    }
    // The free slot after the houses names the row of windmills below it.
    const Rect note = slot(CustomizeMainScene::HOUSE_COUNT);
    AddText(panel, "Text_Windmills", {ITEMS.x + note.x, ITEMS.y + note.y + (H - 120) / 2, W, 120},
            "Windmills\nbelow", 44, SOFT_INK);
    for (int n = 0; n < CustomizeMainScene::WINDMILL_COUNT; ++n) {
        const WindmillLook& look = WindmillLookOf(n);
        ItemCard(items, std::string(MainPrefs::PREF_PREFIX_WINDMILL_) + std::to_string(n),
                 slot(9 + n), HOUSES_FORM_PRICES.windmills[static_cast<size_t>(n)],
                 CustomizeMainScene::WINDMILL_LEVEL_REQUIRED[static_cast<size_t>(n)], look.name,
                 [&look](GameObject& d) { DrawWindmill(d, look); });
    }
    CloseButton(panel, "Button_X_Shop_Houses", HOUSES_PANEL);
    FinishForm(parts);
}

// --- Yard: butterflies and wind by the windmill ---

constexpr Vec3 BUTTERFLIES_HOME{2.6f, 1.3f, 9.8f};

std::shared_ptr<const AnimatorController> ButterflyController() {
    static const auto controller =
        ControllerBuilder("Butterflies")
            .State("Idle", 2.0f, LOOP)
            .Default()
            .Position({{0, BUTTERFLIES_HOME},
                       {0.5f, BUTTERFLIES_HOME + Vec3{0, 0.15f, 0}},
                       {1, BUTTERFLIES_HOME}},
                      Ease::Smooth)
            .Rotation("Butterfly_0/Wing_A", {{0, {0, 0, 10}}, {0.5f, {0, 0, 60}}, {1, {0, 0, 10}}})
            .Rotation("Butterfly_1/Wing_A", {{0, {0, 0, 50}}, {0.5f, {0, 0, 5}}, {1, {0, 0, 50}}})
            .Rotation("Butterfly_2/Wing_A", {{0, {0, 0, 20}}, {0.5f, {0, 0, 65}}, {1, {0, 0, 20}}})
            .State(std::string(CustomizeMainScene::STATE_BUTTERFLY_MOVING), 3.0f)
            .Position({{0, BUTTERFLIES_HOME},
                       {0.35f, BUTTERFLIES_HOME + Vec3{-1.5f, 2.5f, 2.0f}},
                       {0.65f, BUTTERFLIES_HOME + Vec3{1.5f, 3.2f, 3.0f}},
                       {1, BUTTERFLIES_HOME}},
                      Ease::Smooth)
            .Rotation("Butterfly_0/Wing_A", {{0, {0, 0, 0}},
                                             {0.25f, {0, 0, 70}},
                                             {0.5f, {0, 0, 0}},
                                             {0.75f, {0, 0, 70}},
                                             {1, {0, 0, 0}}})
            .Rotation("Butterfly_1/Wing_A", {{0, {0, 0, 70}},
                                             {0.25f, {0, 0, 0}},
                                             {0.5f, {0, 0, 70}},
                                             {0.75f, {0, 0, 0}},
                                             {1, {0, 0, 70}}})
            .Rotation("Butterfly_2/Wing_A",
                      {{0, {0, 0, 30}}, {0.3f, {0, 0, 75}}, {0.6f, {0, 0, 0}}, {1, {0, 0, 30}}})
            .Next("Idle")
            .Build();
    return controller;
}

Animator& BuildButterflies(Scene& scene) {
    GameObject& container = scene.CreateObject(std::string(ShopForms::BUTTERFLIES));
    container.GetTransform().SetLocalPosition(BUTTERFLIES_HOME);
    const struct {
        Vec3 at;
        Color color;
    } flies[] = {{{0, 0, 0}, Color::Rgb(255, 200, 60)},
                 {{0.6f, 0.35f, 0.4f}, Color::Rgb(255, 130, 190)},
                 {{-0.5f, 0.5f, 0.7f}, Color::Rgb(130, 190, 255)}};
    int i = 0;
    for (const auto& f : flies) {
        GameObject& fly = container.CreateChild("Butterfly_" + std::to_string(i++));
        fly.GetTransform().SetLocalPosition(f.at);
        for (const char* side : {"Wing_A", "Wing_B"}) {
            GameObject& wing = fly.CreateChild(side);
            GameObject& shape = wing.CreateChild("Shape");
            const float dir = side[5] == 'A' ? 1.0f : -1.0f;
            shape.GetTransform().SetLocalPosition({0.09f * dir, 0, 0});
            shape.GetTransform().SetLocalScale({0.18f, 0.02f, 0.14f});
            auto& m = shape.AddComponent<MeshRenderer>(Primitive::Sphere, f.color);
            m.castShadow = false;
            if (dir < 0) wing.GetTransform().SetLocalEulerAngles({0, 0, -30});
        }
        GameObject& body = fly.CreateChild("Body");
        body.GetTransform().SetLocalScale({0.03f, 0.16f, 0.03f});
        body.AddComponent<MeshRenderer>(Primitive::Cylinder, DARK).castShadow = false;
    }
    return container.AddComponent<Animator>(ButterflyController());
}

ParticleSystem& BuildWind(Scene& scene, const GameObject& windmillPlace) {
    GameObject& wind = scene.CreateObject(std::string(ShopForms::PARTICLES_WIND));
    wind.GetTransform().SetLocalPosition(windmillPlace.GetTransform().Position() +
                                         Vec3{1.5f, 3.4f, -1.5f});
    // Gusts leave the sails sideways, towards the yard.
    wind.GetTransform().SetLocalEulerAngles({0, 0, 90});
    ParticleSystem& p = wind.AddComponent<ParticleSystem>();
    p.main.startLifetime = {1.0f, 1.6f};
    p.main.startSpeed = {3.0f, 4.5f};
    p.main.startSize = {0.05f, 0.1f};
    p.main.startColor = Color::Rgb(255, 255, 255, 220);
    p.main.endColor = Color::Rgb(220, 240, 255, 0);
    p.main.simulationSpace = SimulationSpace::World;
    p.emission.rateOverTime = 35;
    p.shape.type = ParticleShapeType::Box;
    p.shape.boxSize = {2.5f, 0.2f, 2.0f};
    return p;
}

}  // namespace

void RegisterShopFormTemplates(Engine& engine) {
    engine.RegisterTemplate(std::string(ShopForms::TEMPLATE_SHOP), BuildShopForm);
    engine.RegisterTemplate(std::string(ShopForms::TEMPLATE_SHOP_HOUSES), BuildHousesForm);
}

CustomizeMainScene& BuildYardCustomization(Scene& scene, GameObject& root, GameObject& housePlace,
                                           GameObject& windmillPlace) {
    Engine& engine = scene.GetEngine();
    CustomizeMainScene& yard = root.AddComponent<CustomizeMainScene>();
    for (int n = 0; n < CustomizeMainScene::HOUSE_COUNT; ++n) {
        const std::string name = std::string(ShopForms::TEMPLATE_HOUSE_PREFIX) + std::to_string(n);
        engine.RegisterTemplate(name, [n](GameObject& r) { BuildHouseModel(r, n); });
        yard.houseTemplates[static_cast<size_t>(n)] = name;
    }
    for (int n = 0; n < CustomizeMainScene::WINDMILL_COUNT; ++n) {
        const std::string name =
            std::string(ShopForms::TEMPLATE_WINDMILL_PREFIX) + std::to_string(n);
        engine.RegisterTemplate(name, [n](GameObject& r) { BuildWindmillModel(r, n); });
        yard.windmillTemplates[static_cast<size_t>(n)] = name;
    }
    yard.transformHouse = &housePlace;
    yard.transformWindmill = &windmillPlace;
    yard.animatorButterflyContainer = &BuildButterflies(scene);
    yard.particleWind = &BuildWind(scene, windmillPlace);
    return yard;
}

}  // namespace mb
