/*
 * Assembles a form in two steps with the caller's work in between. BeginForm hands back pointers
 * into the form's own tree; the caller hangs its content on the panel, fills the record's slots
 * and passes the same FormParts to FinishForm. The buttons made here get no click action until
 * FinishForm binds them.
 */
#include "ui/form_frame.h"

#include <algorithm>

#include "ui/events_manager.h"
#include "ui/form_components.h"
#include "ui/hint.h"

namespace mb::ui_kit {

namespace {

constexpr Color BACKDROP = Color::Rgb(34, 44, 72, 150);
constexpr Color PANEL_WHITE = Color::Rgb(255, 255, 255);  // solid: the scene must not show through the text
constexpr Color CLOSE_BACK = Color::Rgb(255, 236, 236);
constexpr Color CLOSE_RED = Color::Rgb(244, 112, 102);

}  // namespace

FormParts BeginForm(GameObject& root, Vec2 panelSize, float lift) {
    FormParts parts;
    parts.root = &root;
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<Image>("", BACKDROP);  // a raycast target: presses stop here
    parts.components = &root.AddComponent<FormComponents>();
    parts.events = &root.AddComponent<EventsManager>();
    parts.components->eventsManager = parts.events;

    GameObject& panel = root.CreateChild(std::string(FORM_PANEL));
    auto& rt = panel.AddComponent<RectTransform>();
    rt.sizeDelta = panelSize;
    constexpr float GAP = 8;
    // The highest offset from the screen's middle that keeps the panel's top edge GAP px below the
    // hint's place. For a 1320 px panel at the 1920 px reference this is PANEL_RECT.y - 8 - 960 -
    // 660, so a lift of 40 stands only while PANEL_RECT.y is at least 1668.
    const float highest = Hint::PANEL_RECT.y - GAP - REFERENCE_HEIGHT / 2 - panelSize.y / 2;
    rt.anchoredPosition = {0, std::min(lift, highest)};
    panel.AddComponent<Image>("rounded", PANEL_WHITE);
    parts.panel = &panel;
    return parts;
}

Button& AddCloseButton(GameObject& parent, std::string_view name, Rect r) {
    GameObject& o = Place(parent, name, r).GetGameObject();
    o.AddComponent<Image>("circle", CLOSE_BACK);
    Button& button = o.AddComponent<Button>();
    o.AddComponent<Animator>(FormButtonController());
    AddImage(o, "Icon", {24, 24, r.width - 48, r.height - 48}, "close", CLOSE_RED);
    return button;
}

Button& AddFormButton(GameObject& parent, std::string_view name, Rect r, Color color,
                      std::string_view label) {
    // Added before the button so that it lies beneath it; as a sibling it keeps still while the
    // button animates.
    AddImage(parent, std::string(name) + "_Lip", {r.x, r.y - 8, r.width, r.height}, "rounded",
             Lerp(color, Color{0, 0, 0, 1}, 0.2f));
    GameObject& o = Place(parent, name, r).GetGameObject();
    o.AddComponent<Image>("rounded", color);
    Button& button = o.AddComponent<Button>();
    o.AddComponent<Animator>(FormButtonController());
    AddText(o, "Label", {0, 0, r.width, r.height}, label, 54, Color{1, 1, 1, 1}, true);
    return button;
}

void FinishForm(FormParts& parts, std::string name, FormMotion motion) {
    parts.components->animatorForm = &parts.root->AddComponent<Animator>(
        FormFadeController(std::move(name), *parts.panel, std::string(FORM_PANEL), motion));
    // Must follow the last button added: one created after this call would not be bound.
    parts.events->BindButtons(*parts.root);
}

}  // namespace mb::ui_kit
