/*
 * Drives a bare engine through object creation, activation, lookup, transforms and destruction,
 * with a new Engine in each test. Time moves only through RunFrame, in steps of a sixtieth of a
 * second. Where the order of lifecycle calls matters, a Recorder component writes each call into a
 * Journal that the test then compares; the other tests look at returned pointers, handles and
 * positions. Some calls act at once, such as activation and DestroyImmediate, while Destroy acts
 * within a later RunFrame, so where RunFrame stands in a test is part of what it checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Records every lifecycle call, tagged with its object's name.
struct Journal {
    std::vector<std::string> lines;
    bool Has(const std::string& s) const {
        return std::find(lines.begin(), lines.end(), s) != lines.end();
    }
};

// Holds the journal by plain pointer and does not own it, so the journal must outlive the
// component. Lines read "A:awake", with the object's name in front, so several objects can share
// one journal.
class Recorder : public Component {
  public:
    explicit Recorder(Journal* j) : journal_(j) {}
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationFocus(bool f) override { Note(f ? "focus" : "unfocus"); }
    void OnApplicationQuit() override { Note("quit"); }

  private:
    void Note(const char* what) { journal_->lines.push_back(Name() + ":" + what); }
    Journal* journal_;
};

TEST(Objects, LifecycleRunsInEngineOrder) {
    // Declared before the engine and so destroyed after it, which keeps the Recorder's pointer
    // good for any call made while the engine is torn down.
    Journal j;
    Engine engine;
    GameObject& o = engine.CreateObject("A");
    o.AddComponent<Recorder>(&j);
    // Awake and enable have run before AddComponent returns, with no frame yet. Start waits for
    // the first frame and runs once, so the second frame adds just update and late.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"A:awake", "A:enable"}));
    engine.RunFrame(FRAME);
    engine.RunFrame(FRAME);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"A:awake", "A:enable", "A:start", "A:update",
                                                 "A:late", "A:update", "A:late"}));
    j.lines.clear();
    engine.SendApplicationFocus(false);
    engine.SendApplicationQuit();
    engine.Destroy(o);
    EXPECT_TRUE(j.lines.size() == 2);  // destroy waits for the end of the frame
    engine.RunFrame(FRAME);
    // The object marked by Destroy still gets a full update and late update in this frame before
    // its disable and destroy.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"A:unfocus", "A:quit", "A:update", "A:late",
                                                 "A:disable", "A:destroy"}));
}

TEST(Objects, InactiveObjectWakesOnFirstActivation) {
    Journal j;
    Engine engine;
    GameObject& parent = engine.CreateObject("P");
    // The parent is switched off before the child gets its Recorder, so adding the component must
    // not wake it. The later SetActive(true) then gives awake and enable at once, without a frame.
    parent.SetActive(false);
    GameObject& child = parent.CreateChild("C");
    child.AddComponent<Recorder>(&j);
    engine.RunFrame(FRAME);
    EXPECT_TRUE(j.lines.empty());
    parent.SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"C:awake", "C:enable"}));
    parent.SetActive(false);
    EXPECT_TRUE(j.Has("C:disable"));
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Switching the parent off leaves the child's own flag set; only its state in the hierarchy
    // changes.
    EXPECT_TRUE(child.ActiveSelf());
}

TEST(Objects, HandlesKnowWhenTheirTargetIsGone) {
    Journal j;
    Engine engine;
    GameObject& o = engine.CreateObject("Gone");
    auto& c = o.AddComponent<Recorder>(&j);
    Handle<GameObject> ho(&o);
    Handle<Recorder> hc(&c);
    EXPECT_TRUE(ho.Alive());
    engine.Destroy(o, 0.5f);
    engine.RunFrame(FRAME);
    EXPECT_TRUE(ho.Alive()) << "a delayed destroy waits for its time";
    // With the frame above this makes 31 frames, about 0.517 s, just past the delay of 0.5 s.
    for (int i = 0; i < 30; ++i) engine.RunFrame(FRAME);
    EXPECT_FALSE(ho.Alive());
    // The component's handle dies along with its object, though only the object was passed to
    // Destroy.
    EXPECT_FALSE(hc.Alive());
    // A fresh object may reuse the slot; the old handle must not see it.
    GameObject& fresh = engine.CreateObject("Fresh");
    EXPECT_FALSE(ho.Alive());
    EXPECT_TRUE(Handle<GameObject>(&fresh).Alive());
}

TEST(Objects, FindPrefersTheNewestActiveObject) {
    Engine engine;
    GameObject& first = engine.CreateObject("Twin");
    GameObject& second = first.CreateChild("Twin");
    // Both twins are active here, so the one created later wins, even though it is a child of the
    // other.
    EXPECT_EQ(engine.Find("Twin"), &second);
    second.SetActive(false);
    EXPECT_EQ(engine.Find("Twin"), &first);
    EXPECT_EQ(engine.Find("Nobody"), nullptr);
    EXPECT_EQ(first.GetTransform().Find("Twin"), &second.GetTransform())
        << "transform lookup also sees inactive children";
}

TEST(Objects, TemplatesBuildWholeTreeBeforeAwake) {
    Engine engine;
    GameObject& parent = engine.CreateObject("Forms");
    bool childSeenInAwake = false;
    struct Probe : Component {
        bool* seen;
        explicit Probe(bool* s) : seen(s) {}
        void Awake() override { *seen = GetTransform().Find("Inner") != nullptr; }
    };
    engine.RegisterTemplate("Form", [&](GameObject& root) {
        // Probe is added before "Inner" exists. If Awake ran inside AddComponent, as it does for
        // an active object outside a template, the lookup would find nothing, so Instantiate has
        // to hold Awake back until this function has returned.
        root.AddComponent<Probe>(&childSeenInAwake);
        root.CreateChild("Inner");
    });
    GameObject* form = engine.Instantiate("Form", &parent.GetTransform());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Name(), "Form(Clone)");
    EXPECT_EQ(form->Parent(), &parent);
    EXPECT_TRUE(childSeenInAwake);
    EXPECT_EQ(engine.Instantiate("Missing"), nullptr);
}

TEST(Objects, WorldTransformFollowsParents) {
    Engine engine;
    GameObject& parent = engine.CreateObject("P");
    GameObject& child = parent.CreateChild("C");
    parent.GetTransform().SetLocalPosition({1, 2, 3});
    parent.GetTransform().SetLocalRotation(Quat::Euler(0, 90, 0));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0),
    // then moved by (1, 2, 3) to (3, 2, 3).
    EXPECT_TRUE(ApproxEqual(child.GetTransform().Position(), {3, 2, 3}));
    // A world position is turned back into a local one through the parent: here the local position
    // becomes (1.5, -1, -0.5). Without a parent, local and world are the same, so the zero checked
    // after SetParent shows that the local value was worked out anew.
    child.GetTransform().SetPosition({0, 0, 0});
    EXPECT_TRUE(ApproxEqual(child.GetTransform().Position(), {0, 0, 0}));
    child.GetTransform().SetParent(nullptr);  // keeps its world position
    EXPECT_TRUE(ApproxEqual(child.GetTransform().LocalPosition(), {0, 0, 0}));
    EXPECT_EQ(child.Parent(), nullptr);
}

TEST(Objects, DestroyInsideUpdateIsSafe) {
    // A component that destroys another object and itself in the same frame.
    struct Killer : Component {
        Handle<GameObject> victim;
        void Update() override {
            // The victim goes at once, while the engine is still in the middle of its update pass,
            // so that pass must cope with an object vanishing under it. The handle gives null once
            // the victim is gone.
            if (auto* v = victim.Get()) GetEngine().DestroyImmediate(*v);
            // Destroy only marks the killer, so its component stays valid until Update has
            // returned.
            GetEngine().Destroy(GetGameObject());
        }
    };
    Journal j;
    Engine engine;
    GameObject& victim = engine.CreateObject("V");
    victim.AddComponent<Recorder>(&j);
    GameObject& killer = engine.CreateObject("K");
    killer.AddComponent<Killer>().victim = &victim;
    Handle<GameObject> hk(&killer);
    engine.RunFrame(FRAME);
    EXPECT_TRUE(j.Has("V:destroy"));
    EXPECT_FALSE(hk.Alive());
    // One more frame, with both objects gone, shows that the engine kept no reference to them that
    // it would still call.
    engine.RunFrame(FRAME);
}

}  // namespace
}  // namespace mb
