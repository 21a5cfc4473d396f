// The main canvas at the 1080 x 1920 reference: the coin counter, the coin-video button, the
// level circle and About along the top, the cow's name under them, the hint panel, then at the
// bottom the milk slider with the bucket, the four need circles and the shop and games buttons;
// over everything the loading overlay, hidden until the scene leaves for a side scene.
// Every touch target is at least 120 px and every text at least 36 px.
#include <algorithm>
#include <string>

#include "ads/ads.h"
#include "core/banner_space.h"
#include "cow/cow_yard_content.h"
#include "outreach/badge.h"
#include "ui/hint.h"
#include "ui/loading_overlay.h"
#include "ui/ui_kit.h"
#include "yard/character_values.h"
#include "yard/main_content.h"
#include "yard/main_scene.h"

namespace mb {

namespace {

using namespace palette;
using N = MainSceneNames;

constexpr Color WHITE{1, 1, 1, 1};

using ui_kit::Place;

// Nothing added through this helper takes presses unless the caller asks for it, so icons and
// backings do not get in the way of what they decorate. Button faces need presses, so they add
// their Image component directly instead of coming through here.
Image& AddImage(GameObject& parent, std::string_view name, Rect r, const std::string& sprite,
                Color color = WHITE, bool raycastTarget = false) {
    Image& image = Place(parent, name, r).GetGameObject().AddComponent<Image>(sprite, color);
    image.raycastTarget = raycastTarget;
    return image;
}

// Every label shrinks to fit its rectangle, so a longer value than the one it was laid out for is
// reduced in size first. Labels take no presses.
Text& AddText(GameObject& parent, std::string_view name, Rect r, const std::string& text, int size,
              Color color, TextAnchor alignment, bool bold = false) {
    Text& t = Place(parent, name, r).GetGameObject().AddComponent<Text>(text, size);
    t.color = color;
    t.alignment = alignment;
    t.bold = bold;
    t.raycastTarget = false;
    t.bestFit = true;
    // The floor may not exceed the requested size: a text asked for below SMALLEST_TEXT uses its
    // own size as the minimum, which leaves it no room to shrink.
    t.bestFitMinSize = std::min(size, ui_kit::SMALLEST_TEXT);
    return t;
}

// A label on a small white pill, so it reads on sky and grass alike.
Text& AddPillText(GameObject& parent, std::string_view name, Rect r, const std::string& text,
                  int size) {
    // The pill is a sibling created before the text with the same rectangle, so it is drawn behind
    // it. Both hang on the same parent, which lets a pop-up holder scale them as one.
    AddImage(parent, std::string(name) + "_Pill", r, "rounded", PANEL);
    return AddText(parent, name, r, text, size, INK, TextAnchor::MiddleCenter, true);
}

// A button: a face of `sprite` with a darker lip under it, its press animator and the button.
struct ButtonParts {
    // These point into objects the scene keeps; the struct owns nothing.
    Button* button;
    Animator* animator;
    GameObject* object;
};

// The lip is a sibling of the button, not its child. It therefore stays still while the press
// animator moves the face, and deactivating the returned object alone would leave the lip on
// screen. Icons and labels go into the returned object so that they move with the face.
ButtonParts AddButton(GameObject& parent, std::string_view name, Rect r, const std::string& sprite,
                      Color color, MainCanvasParts& parts) {
    // The lip shows 8 units below the face because it has the same size and is drawn first. Its
    // colour goes 22% of the way to black: a white channel of 1 becomes 0.78, and an opaque colour
    // stays opaque.
    AddImage(parent, std::string(name) + "_Lip", {r.x, r.y - 8, r.width, r.height}, sprite,
             Lerp(color, Color{0, 0, 0, 1}, 0.22f));
    RectTransform& rt = Place(parent, name, r);
    GameObject& o = rt.GetGameObject();
    o.AddComponent<Image>(sprite, color);
    Button& button = o.AddComponent<Button>();
    Animator& animator = o.AddComponent<Animator>(ButtonController());
    // The list grows in the order the builders run, so moving a builder call changes the order of
    // the buttons in it.
    parts.buttons.push_back(&button);
    return {&button, &animator, &o};
}

// A percent label that can pop: the label's pill sits inside a holder that scales about its
// centre, so the pop grows the label in place. The label is built into the holder at {0, 0}.
struct PercentPopup {
    GameObject* object;
    Animator* animator;
};

// The holder gets no image of its own. The caller must build the label into the returned object,
// with a rectangle starting at {0, 0} and the same size, or the pop would scale the label away
// from its place.
PercentPopup AddPercentPopup(GameObject& parent, std::string_view name, Rect r) {
    GameObject& o = parent.CreateChild(std::string(name));
    auto& rt = o.AddComponent<RectTransform>();
    // With both anchors on the parent's corner, sizeDelta is the plain width and height and does
    // not follow the parent's size.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    // The pivot is the middle, so the position must be the rectangle's centre: {620, 1660, 220,
    // 56} gives (730, 1688).
    rt.anchoredPosition = {r.x + r.width / 2, r.y + r.height / 2};
    rt.sizeDelta = {r.width, r.height};
    Animator& animator = o.AddComponent<Animator>(PercentPopupController());
    return {&o, &animator};
}

// --- Top bar ---

void BuildTopBar(GameObject& canvas, MainCanvasParts& parts) {
    // The `canvas` passed in is the banner header, so all positions here are relative to it and
    // the whole bar moves when it does.
    Image& coins = AddImage(canvas, "Coins_Panel", {30, 1762, 330, 124}, "rounded", PANEL);
    AddImage(coins.GetGameObject(), "Coins_Icon", {16, 14, 96, 96}, "coin");
    parts.textCoins = &AddText(coins.GetGameObject(), N::TEXT_COINS, {120, 12, 200, 100}, "0", 56,
                               INK, TextAnchor::MiddleCenter, true);

    ButtonParts video = AddButton(canvas, N::BUTTON_COINS_VIDEO_AD, {376, 1762, 150, 124},
                                  "rounded", ORANGE_BUTTON, parts);
    AddImage(*video.object, "Icon", {12, 18, 88, 88}, "video");
    AddText(*video.object, "Label", {86, 10, 60, 104}, "+", 56, WHITE, TextAnchor::MiddleCenter,
            true);

    // The level circle: a grey ring, the XP fill over it and the level number inside.
    ButtonParts level =
        AddButton(canvas, N::BUTTON_LEVEL_CIRCLE, {640, 1722, 180, 180}, "circle", WHITE, parts);
    // Track and fill share one rectangle, and the fill is created second, so the grey shows only
    // where the XP has not reached yet.
    AddImage(*level.object, "Level_Track", {0, 0, 180, 180}, "ring", CIRCLE_GRAY);
    Image& xp = AddImage(*level.object, N::IMAGE_LEVEL_XP, {0, 0, 180, 180}, "ring", XP_FILL);
    xp.type = ImageType::Filled;
    xp.fillMethod = FillMethod::Radial360;
    xp.fillOrigin = 2;
    // The ring starts empty and matches the "XP: 0%" text below until real values arrive.
    xp.SetFillAmount(0);
    parts.imageLevelXP = &xp;
    AddImage(*level.object, "Level_Star", {60, 112, 60, 60}, "star");
    parts.textLevel = &AddText(*level.object, N::TEXT_LEVEL, {20, 28, 140, 90}, "1", 64, INK,
                               TextAnchor::MiddleCenter, true);
    // The pop-up hangs beside the level button, not in it, so pressing the button does not scale
    // the percent label along with it.
    PercentPopup xpPopup = AddPercentPopup(canvas, N::POPUP_XP_PERCENT, {620, 1660, 220, 56});
    parts.textXP = &AddPillText(*xpPopup.object, N::TEXT_XP, {0, 0, 220, 56}, "XP: 0%", 38);
    parts.animatorXPPercentPopup = xpPopup.animator;

    ButtonParts about =
        AddButton(canvas, N::BUTTON_ABOUT, {920, 1762, 130, 124}, "rounded", WHITE, parts);
    AddImage(*about.object, "Icon", {17, 14, 96, 96}, "settings");
}

// --- The cross-promotion badge ---

// Under the settings button, clear of the name and the level: a white frame around the picture.
void BuildBadge(GameObject& canvas, MainCanvasParts& parts) {
    // The picture is the frame less 10 on each side, 110 x 110. The frame's top edge at 1720 stays
    // below the settings button's lip, which starts at 1754.
    constexpr Rect FRAME{920, 1590, 130, 130};
    constexpr float INSET = 10;
    // This button is put together without AddButton: a lip would be a separate sibling and would
    // stay visible while the badge is hidden. That is also why it has to enter itself in
    // parts.buttons.
    RectTransform& rt = Place(canvas, Badge::BUTTON_BADGE, FRAME);
    GameObject& o = rt.GetGameObject();
    o.AddComponent<Image>("rounded", WHITE);
    parts.buttons.push_back(&o.AddComponent<Button>());
    o.AddComponent<Animator>(ButtonController());
    RectTransform& picture = Place(
        o, "RawImage_Badge", {INSET, INSET, FRAME.width - 2 * INSET, FRAME.height - 2 * INSET});
    parts.badgePicture = &picture.GetGameObject().AddComponent<RawImage>();
    parts.badge = &o;
    // Hidden from the start; parts.badge keeps the object so that it can be shown once there is a
    // picture for it.
    o.SetActive(false);
}

// --- The cow's name ---

void BuildNameField(GameObject& canvas, MainCanvasParts& parts) {
    RectTransform& field = Place(canvas, N::INPUT_COW_NAME, {250, 1540, 580, 110});
    GameObject& f = field.GetGameObject();
    f.AddComponent<Image>("rounded", PANEL);
    InputField& input = f.AddComponent<InputField>();
    AddImage(f, "Name_Icon", {18, 19, 72, 72}, "heart");
    // The placeholder and the typed text fill the same rectangle, to the right of the heart, which
    // ends at 90. The input field is given both, so they have to exist before it is wired up
    // below.
    Text& placeholder = AddText(f, "Placeholder", {100, 0, 460, 110}, "Name your cow", 44, SOFT_INK,
                                TextAnchor::MiddleCenter);
    Text& typed =
        AddText(f, "Text", {100, 0, 460, 110}, "", 52, INK, TextAnchor::MiddleCenter, true);
    typed.bestFit = true;
    // This replaces the floor AddText worked out, so a long name may shrink to 36 whatever the
    // shared smallest size is.
    typed.bestFitMinSize = 36;
    input.textComponent = &typed;
    input.placeholder = &placeholder;
    input.characterLimit = 16;
    parts.cowName = &input;
    parts.cowNameText = &typed;
}

// --- Hint ---

void BuildHint(GameObject& canvas, MainCanvasParts& parts) {
    // The full-size holder stays active and only the panel inside it is switched on and off, so
    // the panel's rectangle can be given in reference coordinates.
    GameObject& holder = Place(canvas, N::HINT, {0, 0, 1080, 1920}).GetGameObject();
    constexpr Rect AT = Hint::PANEL_RECT;
    RectTransform& panelRect = Place(holder, N::HINT_PANEL, AT);
    GameObject& panel = panelRect.GetGameObject();
    // Neither the panel nor its icons and text take presses, so a hint does not block what lies
    // beneath it.
    panel.AddComponent<Image>("rounded", Color::Rgb(255, 255, 255, 250)).raycastTarget = false;
    // The icon's backing leaves 15 above and below, and the picture sits 12 further in on each
    // side. With a panel height of 150, the backing is 120, the picture 96, and the text starts at
    // 160 and ends 24 before the panel's right edge.
    const float icon = AT.height - 30;
    AddImage(panel, "Hint_Icon_Back", {18, 15, icon, icon}, "circle", Color::Rgb(255, 236, 170));
    parts.hintIcon = &AddImage(panel, "Hint_Icon", {30, 27, icon - 24, icon - 24}, "milk");
    parts.hintText =
        &AddText(panel, N::HINT_TEXT, {icon + 40, 8, AT.width - icon - 64, AT.height - 16}, "", 40,
                 INK, TextAnchor::MiddleLeft, true);
    parts.hintText->bestFit = true;
    parts.hintText->bestFitMinSize = 36;
    parts.hintAnimator = &panel.AddComponent<Animator>(HintPanelController());
    panel.SetActive(false);
    parts.hintPanel = &panel;
}

// --- Bottom: milk, needs, shop and games ---

void BuildMilk(GameObject& canvas, MainCanvasParts& parts) {
    // The animator sits on this panel, so icon, slider and percent text wiggle together, while the
    // bucket button, a child of the canvas, keeps still.
    Image& panel = AddImage(canvas, "Milk_Panel", {40, 488, 770, 124}, "rounded", PANEL);
    GameObject& p = panel.GetGameObject();
    // The two state names must stay equal to SLIDER_MILK_IDLE and SLIDER_MILK_LEFT_RIGHT in
    // AttentionStates, since the milk cue enters them by name. The wiggle begins and ends at
    // normal size, so its loop closes without a jump.
    parts.animatorMilkSlider =
        &p.AddComponent<Animator>(ControllerBuilder("Milk_Slider")
                                      .State("Cow_Milk_Idle", 1.0f, LOOP)
                                      .Default()
                                      .State("Cow_Milk_Left_Right", 0.6f, LOOP)
                                      .Calm(CalmMotion::Pulse)
                                      .Scale({{0, {1, 1, 1}},
                                              {0.25f, {1.04f, 0.97f, 1}},
                                              {0.75f, {0.97f, 1.03f, 1}},
                                              {1, {1, 1, 1}}},
                                             Ease::Smooth)
                                      .Build());
    AddImage(p, "Milk_Icon", {14, 14, 96, 96}, "milk");

    RectTransform& sliderRect = Place(p, N::SLIDER_COW_MILK, {124, 38, 470, 48});
    GameObject& s = sliderRect.GetGameObject();
    s.AddComponent<Image>("rounded", TRACK).raycastTarget = false;
    Slider& slider = s.AddComponent<Slider>();
    // The slider only displays the milk; the player cannot drag it.
    slider.interactable = false;
    RectTransform& fillArea = Place(s, "Fill_Area", {0, 0, 470, 48});
    fillArea.Stretch();
    // The fill has no size of its own because the slider lays it out through fillRect.
    RectTransform& fill = Place(fillArea.GetGameObject(), "Fill", {0, 0, 0, 0});
    fill.GetGameObject().AddComponent<Image>("rounded", MILK).raycastTarget = false;
    slider.fillRect = &fill;
    // The range comes before the value, so the value is set against 0 to 100 in whole percents.
    slider.SetRange(0, 100);
    slider.SetWholeNumbers(true);
    slider.SetValue(0);
    parts.sliderCowMilk = &slider;
    parts.textCowMilkPercent = &AddText(p, N::TEXT_COW_MILK_PERCENT, {604, 12, 150, 100}, "0%", 44,
                                        INK, TextAnchor::MiddleCenter, true);

    ButtonParts bucket = AddButton(canvas, N::BUTTON_MILK_BUCKET, {836, 476, 204, 146}, "rounded",
                                   Color::Rgb(120, 196, 245), parts);
    AddImage(*bucket.object, "Icon", {46, 19, 112, 112}, "milk");
}

// Builds one need circle with its rings, icon, alert badge and percent pop-up, and returns the
// pointers that are needed later to update it. The button also lands in parts.buttons through
// AddButton.
NeedParts BuildNeed(GameObject& canvas, std::string_view buttonName, std::string_view textName,
                    std::string_view popupName, const std::string& icon, Color color, float centerX,
                    MainCanvasParts& parts) {
    constexpr float SIZE = 190;
    ButtonParts b = AddButton(canvas, buttonName, {centerX - SIZE / 2, 262, SIZE, SIZE}, "circle",
                              WHITE, parts);
    NeedParts need;
    need.button = b.button;
    need.animator = b.animator;
    // Takes what follows the first underscore: A_B gives B, and A_B_C gives B_C. Without an
    // underscore find returns npos, adding 1 wraps to 0, and the whole name is kept.
    const std::string base(buttonName.substr(buttonName.find('_') + 1));
    Image& background =
        AddImage(*b.object, base + "_Background", {0, 0, SIZE, SIZE}, "ring", CIRCLE_GRAY);
    background.type = ImageType::Filled;
    background.fillMethod = FillMethod::Radial360;
    background.fillOrigin = 2;
    need.background = &background;
    // Drawn over the grey ring with the same fill method and origin, so both run round from the
    // same point. It starts empty, like the "0%" label.
    Image& fill = AddImage(*b.object, base + "_Fill", {0, 0, SIZE, SIZE}, "ring", color);
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Radial360;
    fill.fillOrigin = 2;
    fill.SetFillAmount(0);
    need.fill = &fill;
    AddImage(*b.object, "Icon", {40, 40, SIZE - 80, SIZE - 80}, icon);
    constexpr float BADGE = 76;
    // The badge is not part of NeedParts; its shared name is the link to it, so the name must come
    // from CharacterValues. It starts at 190 - 76 + 6 = 120 and so reaches 6 past the circle's
    // right and top edges.
    AddImage(*b.object, CharacterValues::LOW_NEED_BADGE,
             {SIZE - BADGE + 6, SIZE - BADGE + 6, BADGE, BADGE}, "alert")
        .GetGameObject()
        .SetActive(false);
    // The label's top, 196 + 58 = 254, just meets the bottom of the button's lip at 262 - 8. It
    // hangs on the canvas, so the press animation leaves it alone.
    PercentPopup popup = AddPercentPopup(canvas, popupName, {centerX - 80, 196, 160, 58});
    need.percentText = &AddPillText(*popup.object, textName, {0, 0, 160, 58}, "0%", 42);
    need.popupAnimator = popup.animator;
    return need;
}

void BuildNeeds(GameObject& canvas, MainCanvasParts& parts) {
    // The centres lie 270 apart. With circles 190 wide this leaves 80 between neighbours and 40 at
    // both screen edges: the first starts at 40 and the last ends at 1040.
    parts.water = BuildNeed(canvas, N::BUTTON_WATER, N::TEXT_WATER_PERCENT, N::POPUP_WATER_PERCENT,
                            "water", NEED_WATER, 135, parts);
    parts.food = BuildNeed(canvas, N::BUTTON_FOOD, N::TEXT_FOOD_PERCENT, N::POPUP_FOOD_PERCENT,
                           "food", NEED_FOOD, 405, parts);
    parts.fun = BuildNeed(canvas, N::BUTTON_FUN, N::TEXT_FUN_PERCENT, N::POPUP_FUN_PERCENT, "fun",
                          NEED_FUN, 675, parts);
    parts.sleep = BuildNeed(canvas, N::BUTTON_SLEEP, N::TEXT_SLEEP_PERCENT, N::POPUP_SLEEP_PERCENT,
                            "moon", NEED_SLEEP, 945, parts);
}

// The offer of a video for sleep, over the right edge of the yard; the cow controller shows it
// only while the cow sleeps with less than half its sleep.
void BuildSleepVideoOffer(GameObject& canvas, MainCanvasParts& parts) {
    // The holder lets the offer be shown and hidden as a whole, since the button's lip is a
    // sibling of its face. The button sits 10 up, so the lip, 8 lower, still lies inside the
    // holder.
    GameObject& offer =
        Place(canvas, CowYardNames::SLEEP_VIDEO_AD_OFFER, {850, 660, 200, 160}).GetGameObject();
    ButtonParts button = AddButton(offer, CowYardNames::BUTTON_SLEEP_VIDEO_AD, {0, 10, 200, 150},
                                   "rounded", PURPLE_BUTTON, parts);
    AddImage(*button.object, "Icon", {6, 37, 76, 76}, "video");
    AddText(*button.object, "Label", {82, 25, 116, 100}, "+50%", 40, WHITE,
            TextAnchor::MiddleCenter, true);
}

void BuildShopAndGames(GameObject& canvas, MainCanvasParts& parts) {
    // Shop and games are both 480 wide, with 40 between them and at the screen edges. Their
    // animators are kept in parts because the attention cues make each of them bounce separately.
    ButtonParts shop =
        AddButton(canvas, N::BUTTON_SHOP, {40, 40, 480, 136}, "rounded", GREEN_BUTTON, parts);
    AddImage(*shop.object, "Icon", {70, 18, 100, 100}, "shop");
    AddText(*shop.object, "Label", {180, 0, 260, 136}, "Shop", 60, WHITE, TextAnchor::MiddleCenter,
            true);
    parts.animatorShop = shop.animator;

    ButtonParts games =
        AddButton(canvas, N::BUTTON_GAMES, {560, 40, 480, 136}, "rounded", PURPLE_BUTTON, parts);
    AddImage(*games.object, "Icon", {60, 18, 100, 100}, "games");
    AddText(*games.object, "Label", {170, 0, 280, 136}, "Games", 60, WHITE,
            TextAnchor::MiddleCenter, true);
    parts.animatorGames = games.animator;
}

}  // namespace

// The controller is built on the first call and then shared; each pop-up has its own Animator. Key
// times are fractions of the state's length: "Once" lasts 1.2 seconds, peaks at 0.18 and holds
// 1.25 times size from 0.3 to 0.9. "In" ends, "Idle" loops and "Out" starts at that same 1.25, so
// change these together or the label jumps. Nothing here leads into "Once", "In" or "Out"; they
// have to be entered by name.
std::shared_ptr<const AnimatorController> PercentPopupController() {
    // Rest at normal size; "Once" pops and settles back, "In" pops and holds in "Idle" (a slow
    // breath) until "Out" brings it back to rest.
    static const auto controller =
        ControllerBuilder("Percent_Popup")
            .State("Popup_Rest", 1.0f, LOOP)
            .Default()
            .Scale({{0, {1, 1, 1}}, {1, {1, 1, 1}}})
            .State("Popup_Once", 1.2f)
            .Scale({{0, {1, 1, 1}},
                    {0.15f, {1.35f, 1.35f, 1}},
                    {0.25f, {1.25f, 1.25f, 1}},
                    {0.75f, {1.25f, 1.25f, 1}},
                    {1, {1, 1, 1}}},
                   Ease::Smooth)
            .Next("Popup_Rest")
            .State("Popup_In", 0.3f)
            .Scale({{0, {1, 1, 1}}, {0.6f, {1.35f, 1.35f, 1}}, {1, {1.25f, 1.25f, 1}}},
                   Ease::Smooth)
            .Next("Popup_Idle")
            .State("Popup_Idle", 1.2f, LOOP)
            .Scale({{0, {1.25f, 1.25f, 1}}, {0.5f, {1.3f, 1.3f, 1}}, {1, {1.25f, 1.25f, 1}}},
                   Ease::Smooth)
            .State("Popup_Out", 0.3f)
            .Scale({{0, {1.25f, 1.25f, 1}}, {1, {1, 1, 1}}}, Ease::Smooth)
            .Next("Popup_Rest")
            .Build();
    return controller;
}

// Children are drawn in the order they are created, so the order of the calls below is the
// layering. The builders fill `parts` with pointers to what they made, and the scene keeps the
// objects.
MainCanvasParts BuildMainCanvas(Scene& scene) {
    MainCanvasParts parts;
    GameObject& canvas = scene.CreateObject(std::string(N::MAIN_CANVAS));
    canvas.AddComponent<Canvas>();
    parts.canvas = &canvas;

    // What runs along the top moves down under a banner once one shows.
    RectTransform& header = AddBannerHeader(canvas, N::HEADER);
    parts.header = &header;
    // Only the top bar and the name field go into this header; the builders that get the canvas
    // itself are not moved by it.
    BuildTopBar(header.GetGameObject(), parts);
    BuildNameField(header.GetGameObject(), parts);
    BuildMilk(canvas, parts);
    BuildNeeds(canvas, parts);
    BuildShopAndGames(canvas, parts);
    BuildSleepVideoOffer(canvas, parts);
    BuildBadge(canvas, parts);

    // Forms open over everything above; hints show over an open form.
    RectTransform& forms = Place(canvas, N::FORMS, {0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT});
    forms.Stretch();
    parts.forms = &forms;
    // Created after the forms layer, so reward panels cover an open form.
    parts.rewardPanels = BuildRewardPanels(canvas);
    // Hints need a second header: they must move with the banner like the top bar, yet be drawn
    // over the forms, while the first header lies beneath them.
    RectTransform& hintHeader = AddBannerHeader(canvas, N::HINT_HEADER);
    parts.hintHeader = &hintHeader;
    BuildHint(hintHeader.GetGameObject(), parts);
    // Last: while a side scene loads it covers the hint and any form, and takes every press.
    parts.loading = &BuildLoadingOverlay(canvas, N::LOADING);
    return parts;
}

}  // namespace mb
