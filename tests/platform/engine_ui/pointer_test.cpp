// Presses through queued pointer events: clicks, what reaches the 3D scene, selection, draw order.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace mb {
namespace {

// What a world-tap component sees during Update.
struct WorldProbe : Component {
    // These point at the test's own variables, which must outlive each frame in which the probe is
    // updated.
    std::vector<bool>* downs;
    std::vector<size_t>* clicksSeen;
    const std::vector<std::string>* clicks;
    WorldProbe(std::vector<bool>* d, std::vector<size_t>* seen, const std::vector<std::string>* c)
        : downs(d), clicksSeen(seen), clicks(c) {}
    void Update() override {
        Input& in = GetEngine().Module<Input>();
        // Adds an entry only in a frame where a press begins, so the length of downs counts
        // presses and each value says whether the world may take that press.
        if (in.PointerDown()) downs->push_back(in.PointerDownForWorld());
        // Recorded on every update, so the last entry is the number of clicks visible to
        // components in the latest frame.
        clicksSeen->push_back(clicks->size());
    }
};

constexpr Rect BUTTON_RECT{440, 860, 200, 200};  // centre (540, 960)

TEST_F(UiTest, ButtonClickReachesHandlerBeforeComponentsUpdate) {
    Button& b = MakeButton("Button_Water", BUTTON_RECT);
    std::vector<bool> downs;
    std::vector<size_t> seen;
    engine.CreateObject("Probe").AddComponent<WorldProbe>(&downs, &seen, &clicks);

    // Queued events take effect during the next frame, so nothing is checked until Frame() has
    // run.
    In().QueuePointerDown(Centre(b));
    Frame();
    EXPECT_TRUE(clicks.empty()) << "a click needs the release";
    EXPECT_EQ(Events().CurrentSelected(), &b.GetGameObject());
    EXPECT_TRUE(b.IsPressed());
    In().QueuePointerUp(Centre(b));
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Button_Water"});
    // This holds only if the click handler runs before component updates within the same frame.
    EXPECT_EQ(seen.back(), 1u) << "Update in the release frame already sees the click";
    EXPECT_FALSE(b.IsPressed());
    EXPECT_EQ(Events().CurrentSelected(), &b.GetGameObject()) << "selection outlives the press";

    // Down and up queued for one frame still click.
    In().QueuePointerDown(Centre(b));
    In().QueuePointerUp(Centre(b));
    Frame();
    EXPECT_EQ(clicks.size(), 2u);

    // A handler that destroys its own button at once leaves nothing dangling.
    const Vec2 at = Centre(b);
    // This replaces the logging handler, so the count stays at 2 from here on. The position was
    // saved beforehand because b no longer exists after the first press.
    b.onClick = [this](GameObject& pressed) { engine.DestroyImmediate(pressed); };
    Press(at);
    // The second press lands where the button used to be and must find neither a target nor a
    // stale selection.
    Press(at);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(Events().CurrentSelected(), nullptr);
}

TEST_F(UiTest, PressOnTheInterfaceNeverReachesTheWorld) {
    Button& b = MakeButton("Button_Food", BUTTON_RECT);
    // It has an image but no Button, so it must stop the press from reaching the world without
    // becoming selected.
    RectTransform& panel = Place("Panel", {0, 1500, 1080, 200});  // not a control
    panel.GetGameObject().AddComponent<Image>("rounded");
    RectTransform& label = Place("Label", {0, 0, 300, 300});
    label.GetGameObject().AddComponent<Text>("decoration").raycastTarget = false;

    std::vector<bool> downs;
    std::vector<size_t> seen;
    engine.CreateObject("Probe").AddComponent<WorldProbe>(&downs, &seen, &clicks);

    struct Case {
        const char* what;
        Vec2 at;
        bool world;
        bool selected;  // the button is the selected element during the press
    };
    // The button case comes first, so the next case also shows that a press elsewhere clears the
    // selection.
    const Case cases[] = {
        {"on the button", Centre(b), false, true},
        {"beside it, on the 3D scene", {100, 600}, true, false},
        {"on a plain panel", {540, 1600}, false, false},
        {"on text that is no raycast target", {100, 100}, true, false},
    };
    for (const Case& c : cases) {
        downs.clear();
        In().QueuePointerDown(c.at);
        Frame();
        // Exactly one press must have been seen before downs[0] is read.
        ASSERT_EQ(downs.size(), 1u) << c.what;
        EXPECT_EQ(downs[0], c.world) << c.what;
        // One call is about where the press began and the other about where the pointer is now.
        // They agree here because the pointer has not moved.
        EXPECT_EQ(Events().PressStartedOnUI(), !c.world) << c.what;
        EXPECT_EQ(Events().IsPointerOverUI(), !c.world) << c.what;
        EXPECT_EQ(Events().CurrentSelected() == &b.GetGameObject(), c.selected) << c.what;
        In().QueuePointerUp(c.at);
        Frame();
    }
    // Four presses were made, and only the one on the button may have logged a click.
    EXPECT_EQ(clicks, std::vector<std::string>{"Button_Food"});
}

TEST_F(UiTest, DisabledOrInactiveButtonsDoNotClick) {
    Button& off = MakeButton("Button_Off", BUTTON_RECT);
    off.interactable = false;
    Button& hidden = MakeButton("Button_Hidden", {0, 0, 200, 200});
    hidden.GetGameObject().SetActive(false);

    std::vector<bool> downs;
    std::vector<size_t> seen;
    engine.CreateObject("Probe").AddComponent<WorldProbe>(&downs, &seen, &clicks);
    Press(Centre(off));
    EXPECT_EQ(Events().CurrentSelected(), nullptr);
    Press({100, 100});
    EXPECT_TRUE(clicks.empty());
    // Press runs two frames, but the probe logs only the one with the pointer down, so two presses
    // give two entries.
    EXPECT_EQ(downs, (std::vector<bool>{false, true}))
        << "a disabled button still covers the scene; an inactive one does not";

    off.interactable = true;
    hidden.GetGameObject().SetActive(true);
    // The same two points are pressed again, so the clicks can only come from the restored states.
    Press(Centre(off));
    Press({100, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Button_Off", "Button_Hidden"}));
}

TEST_F(UiTest, ReleaseAwayFromTheButtonDoesNotClick) {
    Button& b = MakeButton("Button_Fun", BUTTON_RECT);
    In().QueuePointerDown(Centre(b));
    Frame();
    In().QueuePointerMove({100, 100});
    Frame();
    EXPECT_FALSE(b.IsPressed()) << "the pressed look goes when the pointer leaves";
    In().QueuePointerUp({100, 100});
    Frame();
    EXPECT_TRUE(clicks.empty());

    // Leaving and coming back before the release still clicks.
    In().QueuePointerDown(Centre(b));
    // Down and move are queued for one frame, so the press must be tied to the button at the down
    // position before the move is applied.
    In().QueuePointerMove({100, 100});
    Frame();
    In().QueuePointerMove(Centre(b));
    Frame();
    EXPECT_TRUE(b.IsPressed());
    In().QueuePointerUp(Centre(b));
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Button_Fun"});

    // Pressed beside it and released on it: no click either.
    In().QueuePointerDown({100, 100});
    Frame();
    In().QueuePointerUp(Centre(b));
    Frame();
    // The count is still 1 from the press above: a click needs both the down and the up on the
    // same button.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiTest, TopmostOfOverlappingElementsWins) {
    Button& under = MakeButton("Button_Under", BUTTON_RECT);
    Button& over = MakeButton("Button_Over", {500, 900, 200, 200});
    // Inside both buttons: one spans (440, 860) to (640, 1060), the other (500, 900) to (700,
    // 1100).
    const Vec2 overlap{560, 980};
    Press(overlap);
    EXPECT_EQ(clicks.back(), "Button_Over") << "the later sibling draws on top";

    under.GetTransform().SetAsLastSibling();
    // No frame runs between the reorder and this hit test, so the order must be read afresh.
    EXPECT_EQ(Events().RaycastObject(overlap), &under.GetGameObject()) << "same frame, new order";
    Press(overlap);
    EXPECT_EQ(clicks.back(), "Button_Under");

    // An icon drawn over a button belongs to the nearest control above it.
    RectTransform& icon = Place(over.GetGameObject(), "Icon", {0, 0, 200, 200});
    // The icon covers its whole button and takes the hit itself; the click is then passed up to
    // the parent that has a Button.
    icon.GetGameObject().AddComponent<Image>("coin");
    over.GetTransform().SetAsLastSibling();
    Press(overlap);
    EXPECT_EQ(clicks.back(), "Button_Over");

    // A canvas with a higher sorting order is hit first, whatever was made first.
    GameObject& popupRoot = engine.CreateObject("Popups");
    auto& popups = popupRoot.AddComponent<Canvas>();
    popups.sortingOrder = 5;
    MakeButton(popupRoot, "Button_Popup", BUTTON_RECT);
    canvas->sortingOrder = 1;
    Press(overlap);
    EXPECT_EQ(clicks.back(), "Button_Popup");
    // Now 0 against the main canvas's 1, so the winner flips although both canvases and their
    // contents are the same.
    popups.sortingOrder = 0;
    Press(overlap);
    EXPECT_EQ(clicks.back(), "Button_Over");

    // Moving an element shows in the very next hit test.
    over.GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    // The button now covers (0, 0) to (200, 200) and its icon moves along. The raycast returns the
    // graphic that was hit, not the button that would receive the click.
    EXPECT_EQ(Events().RaycastObject({100, 100}), &icon.GetGameObject());
}

}  // namespace
}  // namespace mb
