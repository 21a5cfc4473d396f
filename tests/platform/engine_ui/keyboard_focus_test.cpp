// Keyboard play through queued keys and real frames: the order the focus walks, what it skips,
// where it goes when a form opens and closes, presses, and taps on world targets.
#include <gtest/gtest.h>

#include "platform/engine/camera.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/engine/physics.h"
#include "ui_fixture.h"

namespace mb {
namespace {

class KeyboardFocusTest : public UiTest {
  protected:
    KeyboardFocus& Focus() { return engine.Module<KeyboardFocus>(); }
    void Key(KeyCode key) {
        In().QueueKey(key);
        Frame();
    }
    std::string Focused() {
        return Focus().RingShown() ? Focus().Focused()->Name() : std::string("<none>");
    }
    // The names the focus visits on `n` presses of `key`.
    std::vector<std::string> Walk(KeyCode key, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            Key(key);
            out.push_back(Focused());
        }
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(KeyboardFocusTest, WalksTheControlsInReadingOrderAndPressesTheFocusedOne) {
    // Made out of order; rows from the top, left to right within a row. A bouncing button a
    // little off its row's line stays in the row.
    MakeButton("Bottom_Right", {700, 200, 200, 150});
    MakeButton("Top_Right", {700, 1500, 200, 150});
    MakeButton("Bottom_Left", {100, 230, 200, 150});
    MakeButton("Top_Left", {100, 1520, 200, 150});
    MakeButton("Off", {400, 900, 200, 150}).interactable = false;
    Frame();

    EXPECT_EQ(Focused(), "<none>") << "no ring before a focus key";
    EXPECT_EQ(Walk(KeyCode::Tab, 5),
              (Names{"Top_Left", "Top_Right", "Bottom_Left", "Bottom_Right", "Top_Left"}));
    EXPECT_EQ(Walk(KeyCode::BackTab, 2), (Names{"Bottom_Right", "Bottom_Left"}));
    EXPECT_EQ(Walk(KeyCode::Up, 1), (Names{"Top_Left"}));
    EXPECT_EQ(Walk(KeyCode::Right, 2), (Names{"Top_Right", "Top_Right"})) << "no wrap at the edge";
    EXPECT_EQ(Walk(KeyCode::Down, 1), (Names{"Bottom_Right"}));
    EXPECT_TRUE(clicks.empty());

    Key(KeyCode::Return);
    Key(KeyCode::Space);
    EXPECT_EQ(clicks, (Names{"Bottom_Right", "Bottom_Right"}));

    // The pointer takes over: the ring goes, and the next key first only shows it again.
    In().QueuePointerDown({5, 5});
    In().QueuePointerUp({5, 5});
    Frame();
    EXPECT_EQ(Focused(), "<none>");
    Key(KeyCode::Return);
    EXPECT_EQ(Focused(), "Top_Left");
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(KeyboardFocusTest, AFieldEditsOnEnterKeepsSpaceAndLeavesOnTab) {
    RectTransform& rt = Place("Field", {100, 1500, 600, 150});
    rt.GetGameObject().AddComponent<Image>("rounded");
    InputField& field = rt.GetGameObject().AddComponent<InputField>();
    MakeButton("After", {100, 1000, 600, 150});
    Frame();

    Key(KeyCode::Tab);
    ASSERT_EQ(Focused(), "Field");
    Key(KeyCode::Return);
    EXPECT_TRUE(field.IsFocused());
    In().QueueText("a b");
    Key(KeyCode::Space);  // the typed space came as text; the key itself presses nothing
    EXPECT_EQ(field.GetText(), "a b");
    EXPECT_TRUE(field.IsFocused());
    Key(KeyCode::Tab);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(Focused(), "After");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(KeyboardFocusTest, AFormOverTheControlsTakesTheFocusAndGivesItBack) {
    MakeButton("Button_Shop", {100, 200, 300, 150});
    MakeButton("Button_Games", {600, 200, 300, 150});
    Frame();
    Key(KeyCode::Tab);
    Key(KeyCode::Tab);
    ASSERT_EQ(Focused(), "Button_Games");

    // A form: a backdrop over the whole canvas that keeps presses off what lies below.
    RectTransform& form = Place("Form", {0, 0, 1080, 1920});
    form.GetGameObject().AddComponent<Image>("");
    MakeButton(form.GetGameObject(), "Button_X", {800, 1500, 150, 150});
    MakeButton(form.GetGameObject(), "Button_Buy", {300, 900, 400, 150});
    Frame();
    EXPECT_EQ(Focused(), "Button_X") << "the focus moves into the form";
    EXPECT_EQ(Walk(KeyCode::Tab, 2), (Names{"Button_Buy", "Button_X"})) << "nothing below";

    engine.Destroy(form.GetGameObject());
    Frame(2);
    EXPECT_EQ(Focused(), "Button_Games") << "back where it was before the form";
}

// Records what the scene's tap code would see: a press meant for the world, and what the ray
// through it hits.
struct TapProbe : Component {
    std::vector<std::string>* hits;
    explicit TapProbe(std::vector<std::string>* h) : hits(h) {}
    void Update() override {
        Engine& e = GetEngine();
        Input& in = e.Module<Input>();
        if (!in.PointerDownForWorld()) return;
        RaycastHit hit;
        Camera* camera = Camera::Main(e);
        if (camera &&
            Physics::Raycast(e, camera->ScreenPointToRay(in.PointerDownPosition()), 100, hit))
            hits->push_back(hit.collider->GetGameObject().Name());
        else
            hits->push_back("<nothing>");
    }
};

class WorldFocusTest : public KeyboardFocusTest {
  protected:
    WorldFocusTest() {
        engine.CreateObject("Camera").AddComponent<Camera>();  // at the origin, looking along +z
        engine.CreateObject("Probe").AddComponent<TapProbe>(&hits);
    }
    GameObject& Box(const std::string& name, Vec3 at, bool target = true) {
        GameObject& o = engine.CreateObject(name);
        o.GetTransform().SetLocalPosition(at);
        o.AddComponent<BoxCollider>();
        if (target) o.AddComponent<FocusTarget>();
        return o;
    }
    std::vector<std::string> hits;
};

TEST_F(WorldFocusTest, ATargetComesAfterTheControlsAndGetsAPointersTap) {
    MakeButton("Button_Water", {100, 200, 300, 150});
    Box("Collider_Udder", {-1.5f, 0, 8});
    Box("Collider_Head", {1.5f, 0, 8}).GetTransform().SetLocalScale({2.5f, 2.5f, 2.5f});
    Box("Scenery", {-1.5f, 3, 8}, false);
    Box("Collider_Hidden", {1.5f, 0, 12});  // behind the head: a tap could never reach it
    Frame();

    EXPECT_EQ(Walk(KeyCode::Tab, 4),
              (Names{"Button_Water", "Collider_Udder", "Collider_Head", "Button_Water"}));
    Key(KeyCode::BackTab);
    Key(KeyCode::Return);
    Frame(3);
    EXPECT_EQ(hits, (Names{"Collider_Head"}));
    EXPECT_FALSE(In().PointerHeld()) << "the tap was released";
    EXPECT_EQ(Focused(), "Collider_Head") << "our own tap keeps the ring";

    // Interface drawn over a target hides it from the keyboard as from the pointer.
    const Rect ring = Focus().RingRect();
    Place("Panel", ring).GetGameObject().AddComponent<Image>("");
    Frame();
    EXPECT_EQ(Focused(), "Button_Water");
    EXPECT_EQ(Walk(KeyCode::Tab, 2), (Names{"Collider_Udder", "Button_Water"}));
}

TEST_F(WorldFocusTest, AHeldKeyTapsAgainUntilReleased) {
    Box("Collider_Udder", {0, 0, 8});
    Frame();
    Key(KeyCode::Tab);
    ASSERT_EQ(Focused(), "Collider_Udder");

    In().QueueKeyHold(KeyCode::Return);
    Frame(60);  // one second: the first tap, then repeats after the delay
    const auto expected = 1 + static_cast<size_t>((1.0f - KeyboardFocus::REPEAT_DELAY) /
                                                  KeyboardFocus::REPEAT_INTERVAL);
    EXPECT_NEAR(static_cast<double>(hits.size()), static_cast<double>(expected), 1.0);
    In().QueueKeyRelease(KeyCode::Return);
    Frame(3);
    const size_t afterRelease = hits.size();
    Frame(60);
    EXPECT_EQ(hits.size(), afterRelease);
    EXPECT_EQ(hits, Names(hits.size(), "Collider_Udder"));
}

}  // namespace
}  // namespace mb
