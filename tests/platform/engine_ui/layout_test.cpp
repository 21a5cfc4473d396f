// Rect layout against the reference canvas, scaling about pivots, the screen mapping and the
// rich-text parser.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace mb {
namespace {

::testing::AssertionResult RectNear(Rect a, Rect b) {
    // Layout multiplies and divides floats, so the four fields are compared with a small tolerance
    // instead of exactly.
    const float e = 1e-3f;
    if (ApproxEqual(a.x, b.x, e) && ApproxEqual(a.y, b.y, e) && ApproxEqual(a.width, b.width, e) &&
        ApproxEqual(a.height, b.height, e))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ") want ("
           << b.x << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

// The inputs are in the parent's terms, while expected is in canvas units: it already includes the
// panel's corner at (340, 860).
struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

// Parent: a 400 x 200 panel whose bottom-left corner is at (340, 860).
TEST_F(UiTest, LayoutFollowsAnchorsPivotAndSize) {
    RectTransform& panel = Place("Panel", {340, 860, 400, 200});
    // The anchors pick a point or span of the parent, sizeDelta is added to that span, and the
    // pivot is the point of the element that anchoredPosition places. Top-right: the anchor is
    // (740, 1060), the offset moves the pivot to (730, 1040), and taking off the 100 x 50 size
    // gives (630, 990). Full stretch: the 400 x 200 span plus (-20, -40) is 380 x 160, centred on
    // (540, 960), so the corner is (350, 880).
    const LayoutCase cases[] = {
        {"centre anchor, centre pivot",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {490, 935, 100, 50}},
        {"bottom-left anchor and pivot",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {350, 880, 100, 50}},
        {"top-right anchor and pivot",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {630, 990, 100, 50}},
        {"full stretch with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -40},
         {350, 880, 380, 160}},
        {"horizontal stretch, bottom pivot",
         {0, .5f},
         {1, .5f},
         {.5f, 0},
         {0, 5},
         {0, 30},
         {340, 965, 400, 30}},
        {"pivot at the right edge",
         {.5f, .5f},
         {.5f, .5f},
         {1, 0},
         {0, 0},
         {100, 50},
         {440, 960, 100, 50}},
    };
    // Earlier children stay under the panel while later ones are measured, so a rect that depended
    // on its siblings would fail here.
    for (const LayoutCase& c : cases) {
        GameObject& o = panel.GetGameObject().CreateChild(c.what);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        EXPECT_TRUE(RectNear(rt.WorldRect(), c.expected)) << c.what;
    }

    GameObject& inset = panel.GetGameObject().CreateChild("Inset");
    auto& rt = inset.AddComponent<RectTransform>();
    rt.pivot = {0.25f, 0.75f};  // the insets hold whatever the pivot
    // The arguments act as left, bottom, right and top insets: x is 340 + 10, y is 860 + 20, width
    // is 400 - 10 - 30 and height is 200 - 20 - 40. Four different values make a swapped pair show
    // up.
    rt.Stretch(10, 20, 30, 40);
    EXPECT_TRUE(RectNear(rt.WorldRect(), {350, 880, 360, 140}));
}

TEST_F(UiTest, ScaleActsAboutThePivotAndReachesChildren) {
    RectTransform& panel = Place("Panel", {100, 100, 400, 200});
    // With the pivot in the bottom-left corner, scaling the panel leaves (100, 100) fixed and
    // grows it right and up only.
    panel.pivot = {0, 0};
    RectTransform& child = Place(panel.GetGameObject(), "Child", {100, 50, 100, 50});
    child.pivot = {0.5f, 0.5f};
    // Moving the pivot alone would shift the rect, so the position moves by half the size too:
    // (100, 50) + (50, 25). The child still covers (200, 150, 100, 50) on the canvas.
    child.anchoredPosition = {150, 75};  // centre of the child's rect, now the pivot

    child.GetGameObject().GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The centre (250, 175) stays put while the size halves to 50 x 25, so the corner is (250 -
    // 25, 175 - 12.5).
    EXPECT_TRUE(RectNear(child.WorldRect(), {225, 162.5f, 50, 25})) << "own scale about pivot";

    // The child's own scale goes back to 1 first, so that the next numbers come from the panel's
    // scale alone.
    child.GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
    panel.GetGameObject().GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_TRUE(RectNear(panel.WorldRect(), {100, 100, 800, 400}));
    // The child's corner lies (100, 50) from the panel's pivot. Doubled, that is (200, 100), which
    // added to (100, 100) gives (300, 200); the size doubles as well.
    EXPECT_TRUE(RectNear(child.WorldRect(), {300, 200, 200, 100}))
        << "parent scale about its pivot";

    // The Transform's own position takes no part in UI layout.
    child.GetGameObject().GetTransform().SetLocalPosition({999, 999, 0});
    EXPECT_TRUE(RectNear(child.WorldRect(), {300, 200, 200, 100}));

    // The draw list, laid out in one pass, agrees with the per-element answer.
    bool found = false;
    // The child needs a graphic to get an entry in the draw list; until now it had only a rect.
    child.GetGameObject().AddComponent<Image>("circle");
    for (const CanvasDrawItem& item : canvas->DrawList())
        if (item.graphic == child.GetComponent<Image>()) {
            found = true;
            EXPECT_TRUE(RectNear(item.rect, child.WorldRect()));
        }
    // If the child were missing from the list, the loop would compare nothing and pass, so its
    // presence is checked separately.
    EXPECT_TRUE(found);
}

// The draw list is laid out from a cached tree; every kind of tree change must reach it.
TEST_F(UiTest, DrawListFollowsEveryTreeChange) {
    RectTransform& a = Place("A", {100, 100, 400, 400});
    RectTransform& x = Place(a.GetGameObject(), "X", {100, 100, 200, 200});
    RectTransform& y = Place(a.GetGameObject(), "Y", {10, 10, 50, 50});
    // Z hangs under an object without a RectTransform, so the layout walk has to pass through such
    // objects to find it.
    GameObject& plain = canvasObject->CreateChild("Plain");  // no rect of its own
    RectTransform& z = Place(plain, "Z", {700, 700, 50, 50});
    for (RectTransform* rt : {&a, &x, &y, &z}) rt->GetGameObject().AddComponent<Image>("rounded");

    // Compares each listed rect with the one its element works out for itself, which exposes stale
    // cached geometry, and returns the names in draw order for the caller to compare.
    auto check = [&](const char* what) {
        std::vector<std::string> order;
        for (const CanvasDrawItem& item : canvas->DrawList()) {
            const GameObject& o = item.graphic->GetGameObject();
            order.push_back(o.Name());
            EXPECT_TRUE(RectNear(item.rect, o.GetComponent<RectTransform>()->WorldRect()))
                << what << ": " << o.Name();
        }
        return order;
    };
    EXPECT_EQ(check("built"), (std::vector<std::string>{"A", "X", "Y", "Z"}));
    // Same visiting order, different parent: Y now sits inside X.
    y.GetTransform().SetParent(&x.GetTransform(), false);
    // The names come out the same as before, so only the rect comparison inside check can tell
    // that Y has a new parent.
    EXPECT_EQ(check("reparented"), (std::vector<std::string>{"A", "X", "Y", "Z"}));
    // Y keeps its offset of (10, 10) but now measures it from X's corner at (200, 200).
    EXPECT_TRUE(RectNear(y.WorldRect(), {210, 210, 50, 50}));
    x.GetTransform().SetAsFirstSibling();
    // A holds just X by now, so the new order comes from this move, which carries Z ahead of A and
    // its subtree.
    plain.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(check("reordered"), (std::vector<std::string>{"Z", "A", "X", "Y"}));
    // Z itself is untouched: switching off its parent is enough to drop it from the list.
    plain.SetActive(false);
    EXPECT_EQ(check("plain parent off"), (std::vector<std::string>{"A", "X", "Y"}));
    // Disabling the graphic hides only X's own image. Its object stays active, so its child Y is
    // still drawn.
    x.GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(check("graphic off"), (std::vector<std::string>{"A", "Y"}));
    // X and Y go with A, and Z is still under the inactive object, so the list must end up empty.
    // The references a, x and y must not be used after this.
    engine.DestroyImmediate(a.GetGameObject());
    EXPECT_TRUE(check("destroyed").empty());
}

TEST_F(UiTest, MasksClipDrawingAndTheScreenPointOfAnElement) {
    RectTransform& view = Place("View", {100, 100, 200, 200});
    view.GetGameObject().AddComponent<RectMask2D>();
    // On the canvas the item covers x 200 to 400 and y 100 to 200, while the view ends at x 300,
    // so its right half is cut off.
    RectTransform& item = Place(view.GetGameObject(), "Item", {100, 0, 200, 100});
    item.GetGameObject().AddComponent<Image>("rounded");
    const auto& list = canvas->DrawList();
    // The view has a mask but no graphic, so the item is the sole entry. The check is fatal
    // because list[0] is read next.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].clipped);
    EXPECT_TRUE(RectNear(list[0].clip, {100, 100, 200, 200}));
    // Only x 200..300 of the item is visible: its press point is the centre of that part.
    const Vec2 p = ScreenPointOf(item);
    // The centre of the whole item would be x 300, right on the mask's edge; the visible part
    // gives (200 + 300) / 2.
    EXPECT_FLOAT_EQ(p.x, 250);
    EXPECT_FLOAT_EQ(p.y, 150);
}

struct ScreenCase {
    int width, height;
    float scale;
    Vec2 canvasOrigin;  // where canvas (0, 0) lands
    Vec2 canvasTop;     // where canvas (1080, 1920) lands
};

TEST_F(UiTest, CanvasIsScaledUniformlyAndCentredOnTheScreen) {
    // The smaller of the two ratios to 1080 x 1920 sets the scale. At 1000 x 1000 that is 1000 /
    // 1920, so the canvas is 562.5 wide and each side bar is (1000 - 562.5) / 2 = 218.75.
    const ScreenCase cases[] = {
        {1080, 1920, 1, {0, 0}, {1080, 1920}},
        {540, 960, 0.5f, {0, 0}, {540, 960}},
        {1000, 1000, 1000.0f / 1920, {218.75f, 0}, {781.25f, 1000}},
    };
    // The button is made once, before the sizes change, so the same element has to follow each new
    // mapping.
    Button& b = MakeButton("Button_Centre", {440, 860, 200, 200});
    for (const ScreenCase& c : cases) {
        engine.Module<Screen>().SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas->Scale(), c.scale) << c.width << "x" << c.height;
        const Vec2 o = canvas->CanvasToScreen({0, 0}), t = canvas->CanvasToScreen({1080, 1920});
        EXPECT_NEAR(o.x, c.canvasOrigin.x, 1e-3);
        EXPECT_NEAR(o.y, c.canvasOrigin.y, 1e-3);
        EXPECT_NEAR(t.x, c.canvasTop.x, 1e-3);
        EXPECT_NEAR(t.y, c.canvasTop.y, 1e-3);
        // Mapping there and back must return the starting point, which checks that the two
        // functions are inverses at this scale and offset.
        const Vec2 back = canvas->ScreenToCanvas(canvas->CanvasToScreen({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 456, 1e-3);

        // A press at the element's screen point reaches it through the mapping.
        clicks.clear();
        Press(ScreenPointOf(*b.GetComponent<RectTransform>()));
        EXPECT_EQ(clicks, std::vector<std::string>{"Button_Centre"}) << c.width << "x" << c.height;
    }
    // In the 1000 x 1000 letterbox, the bar left of the canvas is not the canvas.
    EXPECT_EQ(Events().RaycastObject({100, 500}), nullptr);
}

// --- Rich text ---

struct RichCase {
    const char* what;
    const char* text;
    std::vector<TextRun> expected;
};

TEST(RichText, ParsesNestedTagsAndShowsBadOnesAsText) {
    const Color W{1, 1, 1, 1};
    const Color LIME = Color::Rgb(0xC3, 0xE3, 0x2C);
    const Color RED{1, 0, 0, 1};
    const Color HALF_BLUE = Color::Rgb(0, 0, 255, 0x80);
    // Each run lists text, colour, size and bold; W and 36 are the base style where no tag
    // applies. In the nested case a takes size 50, b adds red, c adds bold, and d is back to the
    // base. Rejected tags stay in one run with the text around them.
    const RichCase cases[] = {
        {"plain", "Hello", {{"Hello", W, 36, false}}},
        {"hex colour with quotes",
         "You reached <color=\"#C3E32C\">level 3</color> and",
         {{"You reached ", W, 36, false}, {"level 3", LIME, 36, false}, {" and", W, 36, false}}},
        {"named colour, size and bold nested",
         "<size=50>a<color=red>b<b>c</b></color></size>d",
         {{"a", W, 50, false}, {"b", RED, 50, false}, {"c", RED, 50, true}, {"d", W, 36, false}}},
        {"colour with alpha", "<color=#0000FF80>x</color>", {{"x", HALF_BLUE, 36, false}}},
        {"line break is its own run",
         "Congratulations!\nYou",
         {{"Congratulations!", W, 36, false}, {"\n", W, 36, false}, {"You", W, 36, false}}},
        {"unknown tag is text", "<blink>x</blink>", {{"<blink>x</blink>", W, 36, false}}},
        {"unclosed tag is text", "<b>bold forever", {{"<b>bold forever", W, 36, false}}},
        {"stray close is text", "a</color>b", {{"a</color>b", W, 36, false}}},
        {"bad colour value is text",
         "<color=#12345>x</color>",
         {{"<color=#12345>x</color>", W, 36, false}}},
        {"crossed tags: the inner pair wins, the rest is text",
         "<b><color=red>x</b></color>",
         {{"<b>", W, 36, false}, {"x</b>", RED, 36, false}}},
        {"lone angle bracket", "1 < 2 > 0", {{"1 < 2 > 0", W, 36, false}}},
    };
    for (const RichCase& c : cases) EXPECT_EQ(ParseRichText(c.text, W, 36), c.expected) << c.what;

    // A tag colour fades with the text.
    auto faded = ParseRichText("<color=red>x</color>", Color{1, 1, 1, 0.5f}, 36);
    ASSERT_EQ(faded.size(), 1u);
    // RED itself has alpha 1, so 0.5 can only come from the base colour passed in.
    EXPECT_FLOAT_EQ(faded[0].color.a, 0.5f);
}

TEST(RichText, TextComponentReparsesWhenItsTextChanges) {
    Engine engine;
    auto& t = engine.CreateObject("T").AddComponent<Text>("<b>1</b>");
    ASSERT_EQ(t.Runs().size(), 1u);
    EXPECT_TRUE(t.Runs()[0].bold);
    // The text is assigned straight to the field after Runs() has already been called, so the next
    // call must notice the change and not return the earlier parse.
    t.text = "<size=80>2</size>";
    ASSERT_EQ(t.Runs().size(), 1u);
    EXPECT_EQ(t.Runs()[0].size, 80);
    EXPECT_FALSE(t.Runs()[0].bold);
    // Only the flag changes here, yet Runs() must give a new answer: the whole string as one run,
    // tags included.
    t.richText = false;
    EXPECT_EQ(t.Runs()[0].text, "<size=80>2</size>");
}

}  // namespace
}  // namespace mb
