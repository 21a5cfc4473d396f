/*
 * Builds the pieces that scenes and forms share: placed rectangles, images, labels, and the state
 * machines for button presses and form fades. AddImage and AddText both go through Place, so their
 * coordinates mean the same thing. FormFadeController walks a panel with CollectFaded and writes
 * an alpha track for each path found, so the panel must be fully built and named before the call.
 * The two button controllers are built once and shared, while a form's controller is built per
 * call because its paths depend on the panel.
 */
#include "ui/ui_kit.h"

#include <algorithm>

namespace mb {

// Key times are fractions of the state's length: "Click" lasts 0.2 s, so its key at 0.4 puts the
// smallest size at 0.08 s. The static is built on the first call and later calls share it.
std::shared_ptr<const AnimatorController> ButtonController() {
    static const auto controller =
        ControllerBuilder("Main_Button")
            .State("Btn_Idle", 1.0f, LOOP)
            .Default()
            .Scale({{0, {1, 1, 1}}, {1, {1, 1, 1}}})
            .State("Btn_Up_Down", 0.9f, LOOP)
            .Calm(CalmMotion::Pulse)
            .Scale({{0, {1, 1, 1}},
                    {0.3f, {1.12f, 1.12f, 1}},
                    {0.55f, {0.96f, 0.96f, 1}},
                    {0.75f, {1.04f, 1.04f, 1}},
                    {1, {1, 1, 1}}},
                   Ease::Smooth)
            .State("Click", 0.2f)
            .Scale({{0, {1, 1, 1}}, {0.4f, {0.86f, 0.86f, 1}}, {1, {1, 1, 1}}}, Ease::Smooth)
            .Next("Btn_Idle")
            .Build();
    return controller;
}

std::shared_ptr<const AnimatorController> FormButtonController() {
    static const auto controller =
        ControllerBuilder("Form_Button")
            .State("Btn_Idle", 1.0f, LOOP)
            .Default()
            .Scale({{0, {1, 1, 1}}, {1, {1, 1, 1}}})
            .State("Click", 0.2f)
            .Scale({{0, {1, 1, 1}}, {0.4f, {0.88f, 0.88f, 1}}, {1, {1, 1, 1}}}, Ease::Smooth)
            .Next("Btn_Idle")
            .Build();
    return controller;
}

namespace ui_kit {

RectTransform& Place(GameObject& parent, std::string_view name, Rect r) {
    GameObject& o = parent.CreateChild(std::string(name));
    auto& rt = o.AddComponent<RectTransform>();
    // With both anchors and the pivot on the parent's bottom-left corner, the position is the
    // rect's own bottom-left and sizeDelta its real size: {160, 800, 600, 150} spans x 160 to 760
    // and y 800 to 950.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.width, r.height};
    return rt;
}

Image& AddImage(GameObject& parent, std::string_view name, Rect r, const std::string& sprite,
                Color color) {
    Image& image = Place(parent, name, r).GetGameObject().AddComponent<Image>(sprite, color);
    image.raycastTarget = false;
    return image;
}

Text& AddText(GameObject& parent, std::string_view name, Rect r, std::string_view text, int size,
              Color color, bool bold) {
    Text& t = Place(parent, name, r).GetGameObject().AddComponent<Text>(std::string(text), size);
    t.color = color;
    t.alignment = TextAnchor::MiddleCenter;
    t.bold = bold;
    t.raycastTarget = false;
    t.bestFit = true;
    // Keeps the minimum from exceeding the requested size: 64 gives 36, while 30 gives 30.
    t.bestFitMinSize = std::min(size, SMALLEST_TEXT);
    return t;
}

// Alpha is carried in the first component of each key, so {1, 0, 0, 0} is opaque and the other
// three stay zero.
Track AlphaTrack(const std::string& target, std::vector<Keyframe> keys) {
    Track t;
    t.target = target;
    t.property = AnimProperty::Alpha;
    t.keys = std::move(keys);
    t.ease = Ease::Smooth;
    return t;
}

namespace {

// One alpha track in any layer or state is enough, whatever its target. A controller that only
// scales, such as FormButtonController, does not count, so the form still fades that button.
bool FadesItself(const GameObject& object) {
    const Animator* animator = object.GetComponent<Animator>();
    if (animator == nullptr || animator->Controller() == nullptr) return false;
    for (const AnimatorLayer& layer : animator->Controller()->layers)
        for (const AnimatorState& state : layer.states)
            for (const Track& track : state.tracks)
                if (track.property == AnimProperty::Alpha) return true;
    return false;
}

}  // namespace

void CollectFaded(const GameObject& object, const std::string& path,
                  std::vector<std::string>& out) {
    // Two state machines fading one colour fight: the second takes the first's faded-out alpha
    // as its base and keeps the graphic invisible for good.
    if (FadesItself(object)) return;
    if (object.GetComponent<Graphic>() != nullptr) out.push_back(path);
    // Names are joined with slashes, without a leading one: from "" the child "Face" gives "Face",
    // and its child "Icon" gives "Face/Icon". Renaming an object later breaks the paths through
    // it.
    for (const auto& child : object.Children())
        CollectFaded(*child, path.empty() ? child->Name() : path + "/" + child->Name(), out);
}

std::shared_ptr<const AnimatorController> FormFadeController(std::string name,
                                                             const GameObject& panel,
                                                             const std::string& panelPath,
                                                             FormMotion motion) {
    std::vector<std::string> faded;
    // Starts at the panel, so the root's backdrop is not in the list and gets its own "" track in
    // each fading state.
    CollectFaded(panel, panelPath, faded);
    const float open = motion.openOvershoot, close = motion.closeOvershoot;

    ControllerBuilder b(std::move(name));
    // With less motion the panel stands at its size and only fades.
    b.State("Open", motion.openSeconds)
        .Calm(CalmMotion::HoldEnd)
        .Next("Idle")
        .Scale(panelPath, {{0, {0.72f, 0.72f, 1}}, {0.7f, {open, open, 1}}, {1, {1, 1, 1}}},
               Ease::Smooth)
        .AddTrack(AlphaTrack("", {{0, {0, 0, 0, 0}}, {1, {1, 0, 0, 0}}}));
    // AddTrack applies to the state begun last, so each loop must stay directly after its own
    // State call. Graphics are opaque at 0.6 of the opening, ahead of the backdrop: 0.21 s of a
    // 0.35 s state.
    for (const std::string& path : faded)
        b.AddTrack(AlphaTrack(path, {{0, {0, 0, 0, 0}}, {0.6f, {1, 0, 0, 0}}, {1, {1, 0, 0, 0}}}));

    b.State("Idle", 1.0f, LOOP).Scale(panelPath, {{0, {1, 1, 1}}, {1, {1, 1, 1}}});

    // No state leads here by Next, so closing has to be started from outside. The panel swells
    // briefly, then shrinks to 0.7, the size at which "Destroy" holds it.
    b.State("Close", motion.closeSeconds)
        .Calm(CalmMotion::HoldStart)
        .Next("Destroy")
        .Scale(panelPath, {{0, {1, 1, 1}}, {0.3f, {close, close, 1}}, {1, {0.7f, 0.7f, 1}}},
               Ease::Smooth)
        .AddTrack(AlphaTrack("", {{0, {1, 0, 0, 0}}, {1, {0, 0, 0, 0}}}));
    for (const std::string& path : faded)
        b.AddTrack(AlphaTrack(path, {{0, {1, 0, 0, 0}}, {1, {0, 0, 0, 0}}}));

    // Holds the closed pose until the form is removed at the end of the frame.
    b.State("Destroy", motion.destroySeconds)
        .Scale(panelPath, {{0, {0.7f, 0.7f, 1}}, {1, {0.7f, 0.7f, 1}}})
        .AddTrack(AlphaTrack("", {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, 0}}}));
    // Repeats the end values of "Close" so that the graphics stay invisible while the form waits
    // to be removed.
    for (const std::string& path : faded)
        b.AddTrack(AlphaTrack(path, {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, 0}}}));
    return b.Build();
}

}  // namespace ui_kit
}  // namespace mb
