// Sliders, input fields and scroll views, driven by queued pointer and text events.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace mb {
namespace {

TEST_F(UiTest, SliderClampsRoundsAndNotifiesOnChange) {
    RectTransform& rt = Place("Slider_Water", {140, 900, 800, 60});
    rt.GetGameObject().AddComponent<Image>("rounded");
    auto& s = rt.GetGameObject().AddComponent<Slider>();
    RectTransform& fill = Place(rt.GetGameObject(), "Fill", {0, 0, 0, 0});
    s.fillRect = &fill;
    std::vector<float> changes;
    s.onValueChanged = [&](float v) { changes.push_back(v); };
    s.SetRange(0, 10);
    s.SetWholeNumbers(true);

    struct Case {
        float set, expected;
    };
    const Case cases[] = {{3.6f, 4}, {4.4f, 4}, {-2, 0}, {12, 10}, {2.5f, 3}};
    for (const Case& c : cases) {
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.Value(), c.expected) << "set " << c.set;
    }
    EXPECT_EQ(changes, (std::vector<float>{4, 0, 10, 3})) << "4.4 -> 4 changed nothing";
    EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.3f);
    // The fill was placed with no size, so its width comes from the slider: 0.3 * 800 = 240.
    EXPECT_FLOAT_EQ(fill.WorldRect().width, 240) << "the fill follows the value";

    // Whole numbers must be off first, or 42.5 would be rounded.
    s.SetWholeNumbers(false);
    s.SetRange(0, 100);
    s.SetValue(42.5f);
    EXPECT_FLOAT_EQ(s.Value(), 42.5f);
    s.SetRange(0, 10);
    EXPECT_FLOAT_EQ(s.Value(), 10) << "a narrower range clamps the value";
}

TEST_F(UiTest, SliderDragsOnlyWhenInteractable) {
    RectTransform& rt = Place("Slider_Milk", {140, 900, 800, 60});
    rt.GetGameObject().AddComponent<Image>("rounded");
    auto& s = rt.GetGameObject().AddComponent<Slider>();
    s.SetRange(0, 100);
    s.SetValue(50);
    s.interactable = false;  // display only
    In().QueuePointerDown(canvas->CanvasToScreen({140 + 800 * 0.1f, 930}));
    Frame();
    // Releases the ignored press, so the next one starts a new gesture once the slider is
    // interactable.
    In().QueuePointerUp(canvas->CanvasToScreen({140 + 800 * 0.1f, 930}));
    Frame();
    EXPECT_FLOAT_EQ(s.Value(), 50);

    s.interactable = true;
    In().QueuePointerDown(canvas->CanvasToScreen({140 + 800 * 0.25f, 930}));
    Frame();
    EXPECT_FLOAT_EQ(s.Value(), 25) << "a press sets the value under the pointer";
    In().QueuePointerMove(canvas->CanvasToScreen({140 + 800 * 0.75f, 1200}));
    Frame();
    EXPECT_FLOAT_EQ(s.Value(), 75) << "dragging follows, even off the bar";
    // The bar ends at x = 940, so 1070 lies beyond it and the value clamps to 100. The move and
    // the release share a frame, and the move must still count.
    In().QueuePointerMove(canvas->CanvasToScreen({1070, 930}));
    In().QueuePointerUp(canvas->CanvasToScreen({1070, 930}));
    Frame();
    EXPECT_FLOAT_EQ(s.Value(), 100);
}

// The pointers refer to components on the field's object and its two children, and are good only
// while those objects exist.
struct FieldSetup {
    InputField* field;
    Text* label;
    Text* placeholder;
};

FieldSetup MakeField(UiTest& t, RectTransform& rt) {
    GameObject& o = rt.GetGameObject();
    o.AddComponent<Image>("rounded");
    auto& f = o.AddComponent<InputField>();
    auto& label = o.CreateChild("Text").AddComponent<Text>();
    auto& hint = o.CreateChild("Placeholder").AddComponent<Text>("Name...");
    f.textComponent = &label;
    f.placeholder = &hint;
    (void)t;
    return {&f, &label, &hint};
}

TEST_F(UiTest, InputFieldEndsEditOnPressElsewhereWithTheTypedText) {
    RectTransform& rt = Place("InputField_Name", {240, 1500, 600, 120});
    auto [f, label, hint] = MakeField(*this, rt);
    f->characterLimit = 8;
    f->SetText("Bramblee");
    std::vector<std::string> ended, changed;
    f->onEndEdit = [&](const std::string& s) { ended.push_back(s); };
    f->onValueChanged = [&](const std::string& s) { changed.push_back(s); };

    In().QueueText("ignored");  // nothing is being edited yet
    Frame();
    EXPECT_EQ(f->GetText(), "Bramblee");

    Press(Centre(*f));
    EXPECT_TRUE(f->IsFocused());
    EXPECT_EQ(Events().CurrentSelected(), &f->GetGameObject());
    // One key per character of the old text. All eight are queued for a single frame, so the field
    // has to handle each key and not just note that Backspace was pressed.
    for (int i = 0; i < 8; ++i) In().QueueKey(KeyCode::Backspace);
    Frame();
    EXPECT_EQ(f->GetText(), "");
    EXPECT_TRUE(hint->Enabled()) << "the placeholder shows while the text is empty";
    In().QueueText("Buttercup");  // one over the limit
    Frame();
    EXPECT_EQ(f->GetText(), "Buttercu");
    EXPECT_EQ(label->text, "Buttercu");
    EXPECT_FALSE(hint->Enabled());
    EXPECT_TRUE(ended.empty());

    Press({540, 300});  // the 3D scene
    EXPECT_EQ(ended, std::vector<std::string>{"Buttercu"});
    EXPECT_FALSE(f->IsFocused());
    EXPECT_EQ(Events().CurrentSelected(), nullptr);
    EXPECT_EQ(changed.back(), "Buttercu");

    // Enter ends the edit too, and so does closing the form it sits in.
    Press(Centre(*f));
    // The field already holds eight characters, so this one is dropped and the text stays as it
    // was. Text and keys are handled in the order queued: the letter after Return finds the edit
    // closed.
    In().QueueText("é");
    In().QueueKey(KeyCode::Return);
    In().QueueText("x");  // after Enter: not editing any more
    Frame();
    EXPECT_EQ(ended.back(), "Buttercu") << "the limit counts characters, not bytes";
    Press(Centre(*f));
    f->SetText("Daisy");
    // No frame runs between this and the checks, so deactivating the object must end the edit and
    // clear the selection within the call itself.
    rt.GetGameObject().SetActive(false);
    EXPECT_EQ(ended, (std::vector<std::string>{"Buttercu", "Buttercu", "Daisy"}));
    EXPECT_EQ(Events().CurrentSelected(), nullptr);
}

// Each Cyrillic letter takes two bytes in UTF-8. The limit of 3 keeps the three letters and drops
// the exclamation mark, and Backspace then removes one whole letter. Counting bytes would cut the
// second letter in half.
TEST_F(UiTest, InputFieldAcceptsMultibyteTextWithinTheLimit) {
    RectTransform& rt = Place("InputField_Name", {240, 1500, 600, 120});
    auto [f, label, hint] = MakeField(*this, rt);
    f->characterLimit = 3;
    Press(Centre(*f));
    In().QueueText("Зоя!");
    In().QueueKey(KeyCode::Backspace);
    Frame();
    EXPECT_EQ(f->GetText(), "Зо");
}

// A 400 x 400 viewport with a 400 x 1200 content column, its top edge at the view's top.
class ScrollTest : public UiTest {
  protected:
    // Child rectangles are relative to the parent's lower left corner. The content spans y = -700
    // to 500 on the canvas and the view 100 to 500, so their tops meet and 800 units remain to
    // scroll. The first button lies at 300 to 400, in view; the second at -600 to -500, below it.
    ScrollTest() {
        RectTransform& view = Place("Scroll_View", {100, 100, 400, 400});
        view.GetGameObject().AddComponent<Image>("rounded");
        view.GetGameObject().AddComponent<RectMask2D>();
        scroll = &view.GetGameObject().AddComponent<ScrollRect>();
        content = &Place(view.GetGameObject(), "Content", {0, -800, 400, 1200});
        scroll->content = content;
        scroll->horizontal = false;
        inView = &MakeButton(content->GetGameObject(), "Button_In_View", {100, 1000, 200, 100});
        below = &MakeButton(content->GetGameObject(), "Button_Below", {100, 100, 200, 100});
    }
    // 1 is the top of the content and 0 the bottom. Values outside that range appear while a drag
    // stretches past an end.
    float Y() { return scroll->VerticalNormalizedPosition(); }
    ScrollRect* scroll;
    RectTransform* content;
    Button* inView;
    Button* below;
};

TEST_F(ScrollTest, NormalizedPositionClampsToTheContent) {
    EXPECT_NEAR(Y(), 1, 1e-4) << "top of the content in view";
    struct Case {
        float set, expected;
    };
    const Case cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-3, 0}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(Y(), c.expected, 1e-4) << "set " << c.set;
    }
    // Halfway, the content's bottom is 400 below the view's bottom.
    EXPECT_NEAR(content->WorldRect().y, 100 - 400, 1e-3);
    // Horizontal scrolling is off: setting x moves nothing sideways.
    scroll->SetNormalizedPosition({1, 0.5f});
    // The content keeps the view's left edge, 100, although a horizontal position of 1 was asked
    // for.
    EXPECT_NEAR(content->WorldRect().x, 100, 1e-3);
}

TEST_F(ScrollTest, DraggingMovesContentAndSpringsBackPastTheEnd) {
    const Vec2 start = canvas->CanvasToScreen({300, 300});
    In().QueuePointerDown(start);
    Frame();
    // The pointer moves 200 px in all, but the first step of 20 is spent on passing the slop. The
    // content follows the other 180, out of a range of 800.
    for (int i = 1; i <= 10; ++i) {
        In().QueuePointerMove({start.x, start.y + 20.0f * static_cast<float>(i)});
        Frame();
    }
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_NEAR(Y(), 1 - 180.0f / 800, 1e-3)
        << "the content follows the pointer once past the slop";

    // Well past the bottom end: stretched, but less than the pointer moved.
    In().QueuePointerMove({start.x, start.y + 1400});
    Frame();
    EXPECT_LT(Y(), 0);
    // Following the pointer fully would put the position near -0.74, so a value between that and 0
    // shows that the pull past the end is damped.
    EXPECT_GT(Y(), -(1400.0f - 800 - 10) / 800);
    In().QueuePointerUp({start.x, start.y + 1400});
    Frame(60);
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_NEAR(Y(), 0, 1e-4) << "released, it springs back to the edge";
    EXPECT_TRUE(clicks.empty());

    // Now the lower button is in view and can be pressed; the upper one is clipped away.
    Press(Centre(*below));
    Press(canvas->CanvasToScreen({200, 1000}));
    // With the content at its bottom end this button lies at y = 200 to 300, inside the view.
    EXPECT_EQ(clicks, std::vector<std::string>{"Button_Below"});

    // The same past the top edge, with a flick: the spring wins over the inertia.
    scroll->SetVerticalNormalizedPosition(1);
    In().QueuePointerDown(start);
    Frame();
    // Moving the pointer down pulls the content below its top position, so the normalized position
    // rises above 1. The release comes while the content is still moving fast.
    for (int i = 1; i <= 4; ++i) {
        In().QueuePointerMove({start.x, start.y - 100.0f * static_cast<float>(i)});
        Frame();
    }
    EXPECT_GT(Y(), 1);
    In().QueuePointerUp({start.x, start.y - 400});
    Frame(60);
    EXPECT_NEAR(Y(), 1, 1e-4);
    EXPECT_NEAR(content->WorldRect().y, 100 - 800, 1e-2);
}

TEST_F(ScrollTest, ADragStartedOnAButtonScrollsInsteadOfClicking) {
    Vec2 at = Centre(*inView);
    In().QueuePointerDown(at);
    Frame();
    In().QueuePointerMove({at.x, at.y + 4});  // inside the slop: still a press
    Frame();
    EXPECT_TRUE(inView->IsPressed());
    // Passing the slop hands the press over to the scroll view. Coming back to the starting point
    // before the release does not restore it, so no click follows.
    In().QueuePointerMove({at.x, at.y - 60});
    Frame();
    EXPECT_FALSE(inView->IsPressed());
    In().QueuePointerMove(at);
    In().QueuePointerUp(at);
    Frame();
    EXPECT_TRUE(clicks.empty());

    // A small wobble under the slop is still a click.
    at = Centre(*inView);  // the drag moved the button
    In().QueuePointerDown(at);
    In().QueuePointerMove({at.x + 3, at.y});
    Frame();
    In().QueuePointerUp({at.x + 3, at.y});
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Button_In_View"});
}

}  // namespace
}  // namespace mb
