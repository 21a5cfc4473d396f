#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/appearance.h"
#include "platform/engine/camera.h"
#include "platform/engine/display_settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float EPS = 1e-3f;

// Runs a hook in Update, and a routine that waits for an animator to reach "Destroy" and then
// destroys that animator's object, as a closing form does.
class Driver : public Component {
  public:
    std::function<void()> onUpdate;
    uint64_t resumedAtFrame = 0;

    void Update() override {
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    Routine IDestroyWhenReached(Handle<Animator> h) {
        co_await WaitUntil(
            [h] { return !h.Alive() || h->GetCurrentStateInfo(0).IsName("Destroy"); });
        resumedAtFrame = GetEngine().FrameCount();
        if (h.Alive()) GetEngine().Destroy(h->GetGameObject());
    }
};

struct AnimatorTest : ::testing::Test {
    Engine engine;
    GameObject& root = engine.CreateObject("Cow");
    Animator* animator = nullptr;

    // Children must exist before the animator binds its tracks, as in a built template.
    Animator& Make(std::shared_ptr<const AnimatorController> controller) {
        animator = &root.AddComponent<Animator>(std::move(controller));
        return *animator;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(FRAME);
    }
    AnimatorStateInfo Current(int layer = 0) const { return animator->GetCurrentStateInfo(layer); }
    float X() const { return root.GetTransform().LocalPosition().x; }
};

// A constant x position per state makes the blend weight readable off the transform.
ControllerBuilder& At(ControllerBuilder& b, float x) {
    return b.Position({{0, {x, 0, 0}}, {1, {x, 0, 0}}});
}

std::shared_ptr<const AnimatorController> FormController() {
    ControllerBuilder b("Form");
    b.State("Idle", 1, LOOP);
    b.State("Close", 0.25f).Next("Destroy").Alpha({{0, 1}, {1, 0}});
    b.State("Destroy", 0.1f);
    b.AnyState("Close").OnTrigger("Close");
    return b.Build();
}

// --- Time ---

TEST_F(AnimatorTest, NextStateIsEnteredAtNormalizedTimeOneWithTheLeftoverCarried) {
    struct Case {
        float length;
        int framesStillInFirst;
        float nextTimeAfterOneMore;  // normalized time of "After" (1 s long)
    };
    const Case cases[] = {
        {0.5f, 29, 0.0f},                     // ends exactly on frame 30
        {0.11f, 6, 7 * FRAME - 0.11f},        // ends between frames: the rest carries over
        {0.0f, 0, FRAME - MIN_STATE_LENGTH},  // zero length: passes through in one frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Engine e;
        auto& a = e.CreateObject("Form").AddComponent<Animator>(ControllerBuilder("Chain")
                                                                    .State("First", c.length)
                                                                    .Next("After")
                                                                    .State("After", 1)
                                                                    .Build());
        for (int i = 0; i < c.framesStillInFirst; ++i) e.RunFrame(FRAME);
        EXPECT_TRUE(a.GetCurrentStateInfo().IsName("First"));
        e.RunFrame(FRAME);
        EXPECT_TRUE(a.GetCurrentStateInfo().IsName("After"));
        EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, c.nextTimeAfterOneMore, EPS);
    }
}

TEST_F(AnimatorTest, AdvancesByFrameTimeTimesAnimatorAndStateSpeed) {
    struct Case {
        float animatorSpeed, stateSpeed;
        bool enabled;
        float expected;  // after 30 frames of a 1 s state
    };
    const Case cases[] = {
        {1, 1, true, 0.5f},     {0, 1, true, 0},       {2, 1, true, 1.0f},
        {1, 0.5f, true, 0.25f}, {2, 0.5f, true, 0.5f}, {1, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.animatorSpeed << " " << c.stateSpeed << " " << c.enabled);
        Engine e;
        auto& a = e.CreateObject("Cow").AddComponent<Animator>(
            ControllerBuilder("S").State("Walk", 1, LOOP).Speed(c.stateSpeed).Build());
        a.speed = c.animatorSpeed;
        a.SetEnabled(c.enabled);
        for (int i = 0; i < 30; ++i) e.RunFrame(FRAME);
        EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, c.expected, EPS);
    }
}

TEST_F(AnimatorTest, TimeGrowsPastOneWhileLoopsWrapTheirTracksAndOthersHoldTheEnd) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        Engine e;
        GameObject& o = e.CreateObject("Cow");
        auto& a = o.AddComponent<Animator>(ControllerBuilder("L")
                                               .State("Swing", 1, loop)
                                               .Position({{0, {0, 0, 0}}, {1, {10, 0, 0}}})
                                               .Build());
        for (int i = 0; i < 90; ++i) e.RunFrame(FRAME);
        EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 1.5f, EPS);
        EXPECT_NEAR(o.GetTransform().LocalPosition().x, loop ? 5.0f : 10.0f, 0.01f);
    }
}

// --- Play and cross-fade ---

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndShowsThePoseAtTheGivenTime) {
    ControllerBuilder b("P");
    b.State("A", 1, LOOP);
    b.State("B", 2, LOOP).Position({{0, {0, 0, 0}}, {1, {8, 0, 0}}});
    Make(b.Build());
    Frames(10);
    animator->Play("B");
    EXPECT_TRUE(Current().IsName("B"));
    EXPECT_EQ(Current().normalizedTime, 0);
    EXPECT_FALSE(animator->IsInTransition(0));
    animator->Play("B", 0, 0.5f);
    EXPECT_NEAR(X(), 4, EPS) << "the pose is applied by Play, before any frame";
    Frames(60);
    EXPECT_NEAR(Current().normalizedTime, 1.0f, EPS);
}

TEST_F(AnimatorTest, PlayDuringUpdateIsNotAdvancedInThatFrame) {
    ControllerBuilder b("P");
    b.State("A", 1, LOOP);
    b.State("B", 1).Position({{0, {1, 0, 0}}, {1, {2, 0, 0}}});
    Make(b.Build());
    Frames(5);
    auto& driver = root.AddComponent<Driver>();
    driver.onUpdate = [this] { animator->Play("B"); };
    Frames(1);
    EXPECT_TRUE(Current().IsName("B"));
    EXPECT_EQ(Current().normalizedTime, 0) << "the frame shows B's first pose";
    EXPECT_NEAR(X(), 1, EPS);
    Frames(1);
    EXPECT_NEAR(Current().normalizedTime, FRAME, EPS);
}

TEST_F(AnimatorTest, CrossFadeReportsTheOldStateUntilItEndsThenTheNewOne) {
    struct Case {
        const char* call;
        float sourceLength;
        float duration;
        int frames;  // the fade's length in frames
    };
    const Case cases[] = {
        {"CrossFade", 1, 0.25f, 15},  // a quarter of the 1 s source
        {"CrossFade", 2, 0.25f, 30},  // relative to the source, not the target
        {"CrossFadeInFixedTime", 2, 0.25f, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.call << " " << c.sourceLength);
        Engine e;
        GameObject& o = e.CreateObject("Cow");
        ControllerBuilder b("F");
        At(b.State("A", c.sourceLength, LOOP), 0);
        At(b.State("B", 3, LOOP), 10);
        auto& a = o.AddComponent<Animator>(b.Build());
        if (std::string(c.call) == "CrossFade")
            a.CrossFade("B", c.duration);
        else
            a.CrossFadeInFixedTime("B", c.duration);
        EXPECT_TRUE(a.GetCurrentStateInfo().IsName("A"));
        EXPECT_TRUE(a.IsInTransition(0));
        EXPECT_TRUE(a.GetNextStateInfo().IsName("B"));

        const int part = c.frames * 2 / 5;
        for (int i = 0; i < part; ++i) e.RunFrame(FRAME);
        EXPECT_TRUE(a.GetCurrentStateInfo().IsName("A"));
        EXPECT_NEAR(o.GetTransform().LocalPosition().x, 10.0f * part / c.frames, 0.01f)
            << "position blends from A's to B's";
        for (int i = part; i < c.frames - 1; ++i) e.RunFrame(FRAME);
        EXPECT_TRUE(a.IsInTransition(0));
        EXPECT_TRUE(a.GetCurrentStateInfo().IsName("A"));

        e.RunFrame(FRAME);
        EXPECT_FALSE(a.IsInTransition(0));
        EXPECT_TRUE(a.GetCurrentStateInfo().IsName("B"));
        EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, c.frames * FRAME / 3, EPS)
            << "B kept time during the fade";
        EXPECT_TRUE(a.GetNextStateInfo().name.empty());
        EXPECT_NEAR(o.GetTransform().LocalPosition().x, 10, EPS);
    }
}

TEST_F(AnimatorTest, CrossFadeDuringAFadeStartsFromItsTargetWithoutAJump) {
    ControllerBuilder b("F");
    At(b.State("A", 1, LOOP), 0);
    At(b.State("B", 1, LOOP), 10);
    At(b.State("C", 1, LOOP), 20);
    Make(b.Build());
    animator->CrossFade("B", 0.5f);
    Frames(15);
    animator->CrossFade("B", 0.5f);
    EXPECT_TRUE(Current().IsName("A")) << "fading again to the same target keeps the fade";
    const float before = X();
    ASSERT_NEAR(before, 5, 0.01f);
    animator->CrossFade("C", 0.5f);
    EXPECT_TRUE(Current().IsName("B"));
    EXPECT_TRUE(animator->GetNextStateInfo().IsName("C"));
    EXPECT_NEAR(X(), before, EPS);
    Frames(15);
    EXPECT_NEAR(X(), (before + 20) / 2, 0.01f);
    Frames(15);
    EXPECT_TRUE(Current().IsName("C"));
    EXPECT_NEAR(X(), 20, EPS);
}

// --- Transitions ---

TEST_F(AnimatorTest, ConditionsDecideWhetherATransitionFires) {
    using Build = std::function<void(ControllerBuilder&)>;
    using Set = std::function<void(Animator&)>;
    struct Case {
        const char* what;
        Build condition;
        Set set;
        bool fires;
    };
    const Case cases[] = {
        {"trigger set", [](auto& b) { b.OnTrigger("Go"); }, [](Animator& a) { a.SetTrigger("Go"); },
         true},
        {"trigger reset", [](auto& b) { b.OnTrigger("Go"); },
         [](Animator& a) {
             a.SetTrigger("Go");
             a.ResetTrigger("Go");
         },
         false},
        {"bool true", [](auto& b) { b.WhenBool("Eat", true); },
         [](Animator& a) { a.SetBool("Eat", true); }, true},
        {"bool still false", [](auto& b) { b.WhenBool("Eat", true); }, [](Animator&) {}, false},
        {"bool wanted false", [](auto& b) { b.WhenBool("Eat", false); }, [](Animator&) {}, true},
        {"float above", [](auto& b) { b.WhenFloat("Speed", ConditionMode::Greater, 0.5f); },
         [](Animator& a) { a.SetFloat("Speed", 0.7f); }, true},
        {"float at threshold", [](auto& b) { b.WhenFloat("Speed", ConditionMode::Greater, 0.5f); },
         [](Animator& a) { a.SetFloat("Speed", 0.5f); }, false},
        {"float below", [](auto& b) { b.WhenFloat("Speed", ConditionMode::Less, 0.5f); },
         [](Animator& a) { a.SetFloat("Speed", 0.2f); }, true},
        {"int equal", [](auto& b) { b.WhenInt("Mood", ConditionMode::Equals, 3); },
         [](Animator& a) { a.SetInteger("Mood", 3); }, true},
        {"int other", [](auto& b) { b.WhenInt("Mood", ConditionMode::Equals, 3); },
         [](Animator& a) { a.SetInteger("Mood", 2); }, false},
        {"both, one holds", [](auto& b) { b.WhenBool("Eat", true).OnTrigger("Go"); },
         [](Animator& a) { a.SetTrigger("Go"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        ControllerBuilder b("C");
        b.State("Idle", 1, LOOP).To("Target");
        c.condition(b);
        b.State("Target", 1, LOOP);
        auto& a = e.CreateObject("Cow").AddComponent<Animator>(b.Build());
        c.set(a);
        e.RunFrame(FRAME);
        EXPECT_EQ(a.GetCurrentStateInfo().name, c.fires ? "Target" : "Idle");
    }
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    ControllerBuilder b("T");
    b.State("A", 1, LOOP).To("B").OnTrigger("Go");
    b.State("B", 1, LOOP).To("C").OnTrigger("Go");
    b.State("C", 1, LOOP);
    Make(b.Build());
    animator->SetTrigger("Go");
    Frames(5);
    EXPECT_TRUE(Current().IsName("B"));
    animator->SetTrigger("Go");
    Frames(1);
    EXPECT_TRUE(Current().IsName("C"));
}

TEST_F(AnimatorTest, ExitTimeHoldsATriggeredTransitionBackUntilThatPoint) {
    ControllerBuilder b("E");
    b.State("Idle", 1, LOOP).To("Jump", 0.2f).OnTrigger("Jump").ExitTime(0.5f);
    b.State("Jump", 1);
    Make(b.Build());
    animator->SetTrigger("Jump");
    Frames(29);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(Current().IsName("Idle"));
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition(0)) << "the loop passed 0.5 on frame 30";
    EXPECT_TRUE(animator->GetNextStateInfo().IsName("Jump"));
    Frames(12);
    EXPECT_TRUE(Current().IsName("Jump")) << "0.2 of the 1 s source";
}

TEST_F(AnimatorTest, AnyStateTriggerClosesFromWhereverTheMachineIs) {
    Make(FormController());
    Frames(20);
    animator->SetTrigger("Close");
    Frames(1);
    EXPECT_TRUE(Current().IsName("Close"));
    Frames(15);
    EXPECT_TRUE(Current().IsName("Destroy"));
    Frames(30);
    EXPECT_TRUE(Current().IsName("Destroy")) << "the trigger is spent; Close is not re-entered";
}

TEST_F(AnimatorTest, RoutineWaitingForAStateResumesOnceItIsReached) {
    Make(FormController());
    GameObject& manager = engine.CreateObject("FormsManager");
    auto& driver = manager.AddComponent<Driver>();
    Handle<GameObject> form(&root);
    driver.StartRoutine(driver.IDestroyWhenReached(Handle<Animator>(animator)));
    animator->Play("Close");
    Frames(15);
    EXPECT_TRUE(Current().IsName("Destroy")) << "0.25 s at 60 fps";
    EXPECT_EQ(driver.resumedAtFrame, 0u);
    Frames(1);
    EXPECT_EQ(driver.resumedAtFrame, 16u);
    EXPECT_FALSE(form.Alive());
}

// --- Tracks ---

TEST_F(AnimatorTest, TracksWriteLocalValuesOnTheirTargets) {
    GameObject& body = root.CreateChild("Body");
    GameObject& head = body.CreateChild("Head");
    auto& bodyMesh = body.AddComponent<MeshRenderer>(Primitive::Box, Color{1, 1, 1, 0.5f});
    ControllerBuilder b("Tracks");
    b.State("Pose", 1)
        .Position({{0, {0, 0, 0}}, {1, {0, 2, 0}}})
        .Position("Body", {{0, {0, 0, 0}}, {1, {4, 0, 0}}}, Ease::Smooth)
        .Scale("Body", {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}, {1, {1, 1, 1}}})
        .Rotation("Body/Head", {{0, {0, 0, 0}}, {1, {0, 90, 0}}})
        .Tint("Body", {{0, Color{1, 1, 1, 1}}, {1, Color{1, 0, 0, 1}}});
    Make(b.Build());
    Frames(15);  // a quarter through
    EXPECT_NEAR(root.GetTransform().LocalPosition().y, 0.5f, EPS);
    EXPECT_NEAR(body.GetTransform().LocalPosition().x, 4 * 0.15625f, EPS) << "smooth-step";
    EXPECT_TRUE(ApproxEqual(body.GetTransform().LocalScale(), {1.5f, 1.5f, 1.5f}, EPS));
    const float turn = 22.5f * DEG2RAD;
    EXPECT_TRUE(ApproxEqual(head.GetTransform().LocalRotation() * Vec3{0, 0, 1},
                            {std::sin(turn), 0, std::cos(turn)}, EPS));
    EXPECT_NEAR(bodyMesh.color.g, 0.75f, EPS);
    EXPECT_EQ(bodyMesh.color.a, 0.5f) << "tint leaves alpha alone";
}

TEST_F(AnimatorTest, AlphaFadesEveryTintableScalingItsOwnAlpha) {
    auto& mesh = root.AddComponent<MeshRenderer>(Primitive::Sphere, Color{0.2f, 0.4f, 0.6f, 0.8f});
    auto& inner = root.AddComponent<MeshRenderer>(Primitive::Box, Color{1, 1, 1, 1});
    ControllerBuilder b("Fade");
    b.State("Out", 1).Alpha({{0, 1}, {1, 0}});
    b.State("In", 1).Alpha({{0, 1}, {1, 1}});
    Make(b.Build());
    Frames(30);
    EXPECT_NEAR(mesh.color.a, 0.4f, EPS);
    EXPECT_NEAR(inner.color.a, 0.5f, EPS);
    EXPECT_EQ(mesh.color.r, 0.2f);
    Frames(40);
    EXPECT_EQ(mesh.color.a, 0);
    animator->Play("In");
    EXPECT_NEAR(mesh.color.a, 0.8f, EPS) << "the faded colour's own alpha is kept, not lost";
}

TEST_F(AnimatorTest, LayersRunSideBySideAndLaterLayersWin) {
    ControllerBuilder b("Layers");
    b.State("Walk", 1, LOOP).Position({{0, {0, 0, 0}}, {1, {10, 0, 0}}});
    b.Layer("Face").State("Blank", 1, LOOP);
    b.State("Nod", 0.5f, LOOP).Position({{0, {7, 0, 0}}, {1, {7, 0, 0}}});
    Make(b.Build());
    ASSERT_EQ(animator->LayerCount(), 2);
    EXPECT_TRUE(animator->HasState(1, "Nod"));
    EXPECT_FALSE(animator->HasState(0, "Nod"));
    Frames(15);
    EXPECT_NEAR(X(), 2.5f, EPS);
    animator->Play("Nod", 1);
    EXPECT_NEAR(X(), 7, EPS);
    Frames(15);
    EXPECT_NEAR(Current(0).normalizedTime, 0.5f, EPS);
    EXPECT_NEAR(Current(1).normalizedTime, 0.5f, EPS);
    EXPECT_TRUE(Current(0).IsName("Walk"));
}

// --- Lifecycle and faults ---

TEST_F(AnimatorTest, DeactivatingResetsToTheDefaultStateWhileDisablingPauses) {
    enum class Off { Object, Component, ObjectKeepingState };
    for (Off off : {Off::Object, Off::Component, Off::ObjectKeepingState}) {
        SCOPED_TRACE(static_cast<int>(off));
        Engine e;
        GameObject& o = e.CreateObject("Hint");
        ControllerBuilder b("R");
        b.State("Show", 1, LOOP).Parameter("Shown", ParamType::Bool, 1);
        b.State("Close", 1, LOOP);
        auto& a = o.AddComponent<Animator>(b.Build());
        a.keepStateOnDisable = off == Off::ObjectKeepingState;
        a.Play("Close");
        a.SetBool("Shown", false);
        for (int i = 0; i < 30; ++i) e.RunFrame(FRAME);
        if (off == Off::Component)
            a.SetEnabled(false);
        else
            o.SetActive(false);
        for (int i = 0; i < 10; ++i) e.RunFrame(FRAME);
        if (off == Off::Component)
            a.SetEnabled(true);
        else
            o.SetActive(true);
        const bool reset = off == Off::Object;
        EXPECT_EQ(a.GetCurrentStateInfo().name, reset ? "Show" : "Close");
        EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, reset ? 0 : 0.5f, EPS);
        EXPECT_EQ(a.GetBool("Shown"), reset);
    }
}

TEST_F(AnimatorTest, MissingControllerOrStateLogsOneLineAndChangesNothing) {
    std::vector<std::string> lines;
    LogSink previous = SetLogSink([&](const std::string& l) { lines.push_back(l); });
    auto& bare = engine.CreateObject("Bare").AddComponent<Animator>();
    bare.Play("Idle");
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(bare.GetCurrentStateInfo().name.empty());
    EXPECT_FALSE(bare.IsInTransition(0));

    Make(FormController());
    Frames(6);
    for (auto call :
         {+[](Animator& a) { a.Play("Nope"); }, +[](Animator& a) { a.CrossFade("Nope", 0.1f); },
          +[](Animator& a) { a.Play("Idle", 3); }}) {
        lines.clear();
        call(*animator);
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_TRUE(Current().IsName("Idle"));
        EXPECT_NEAR(Current().normalizedTime, 0.1f, EPS);
    }
    Frames(3);
    SetLogSink(previous);
}

TEST_F(AnimatorTest, DestroyedTargetIsSkipped) {
    GameObject& arm = root.CreateChild("Arm");
    Make(ControllerBuilder("D")
             .State("Wave", 1, LOOP)
             .Position("Arm", {{0, {0, 0, 0}}, {1, {0, 1, 0}}})
             .Build());
    Frames(5);
    engine.Destroy(arm);
    Frames(5);
    EXPECT_EQ(root.GetTransform().ChildCount(), 0u);
    EXPECT_NEAR(Current().normalizedTime, 10 * FRAME, EPS);
    animator->CrossFade("Wave", 0.5f);
    Frames(40);
    EXPECT_TRUE(Current().IsName("Wave"));
}

// --- Reduced motion ---

// One controller run twice, as designed and with less motion: the states and their timing are
// the same, only the drawn moves differ.
TEST_F(AnimatorTest, LessMotionHoldsMovesPulsesBouncesAndKeepsEveryStateAndTime) {
    auto& mesh = root.AddComponent<MeshRenderer>(Primitive::Sphere, Color{1, 1, 1, 0.8f});
    GameObject& icon = root.CreateChild("Icon");
    auto& iconMesh = icon.AddComponent<MeshRenderer>(Primitive::Box, Color{1, 1, 1, 1});
    ControllerBuilder b("Calm");
    b.State("Swoop", 1).Calm(CalmMotion::HoldEnd).Next("Shrink");
    b.Position({{0, {0, 0, 0}}, {1, {10, 0, 0}}});
    b.State("Shrink", 0.5f).Calm(CalmMotion::HoldStart).Next("Bounce");
    b.Position({{0, {4, 0, 0}}, {1, {0, 0, 0}}}).Alpha({{0, 1}, {1, 0.5f}});
    b.State("Bounce", 1, LOOP).Calm(CalmMotion::Pulse);
    b.Scale({{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}, {1, {1, 1, 1}}});
    b.State("Walk", 1, LOOP).Position({{0, {0, 0, 0}}, {1, {6, 0, 0}}});
    const auto controller = b.Build();

    struct Seen {
        std::string state;
        float time, x, scale, alpha, iconAlpha;
    };
    auto run = [&](bool calm) {
        engine.Module<DisplaySettings>().reduceMotion = calm;
        mesh.color.a = 0.8f;
        iconMesh.color.a = 1;
        if (animator) engine.DestroyImmediate(*animator);
        Make(controller);
        std::vector<Seen> seen;
        for (int i = 0; i < 10; ++i) {
            Frames(15);
            seen.push_back({Current().name, Current().normalizedTime, X(),
                            root.GetTransform().LocalScale().x, mesh.color.a, iconMesh.color.a});
        }
        animator->Play("Walk");
        Frames(30);
        seen.push_back({Current().name, Current().normalizedTime, X(),
                        root.GetTransform().LocalScale().x, mesh.color.a, iconMesh.color.a});
        return seen;
    };
    const std::vector<Seen> lively = run(false);
    const std::vector<Seen> calm = run(true);
    ASSERT_EQ(calm.size(), lively.size());
    for (size_t i = 0; i < calm.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calm[i].state, lively[i].state);
        EXPECT_NEAR(calm[i].time, lively[i].time, EPS);
    }
    // 0.25 s into the swoop: designed, on its way; calm, already where it goes.
    EXPECT_NEAR(lively[0].x, 2.5f, 0.1f);
    EXPECT_NEAR(calm[0].x, 10, EPS);
    // The shrink only fades: it stands at its start, the fade runs as designed.
    ASSERT_EQ(calm[4].state, "Shrink");
    EXPECT_NEAR(calm[4].x, 4, EPS);
    EXPECT_NEAR(calm[4].alpha, lively[4].alpha, EPS);
    // The bounce stands still and fades its object and children instead, down and back.
    ASSERT_EQ(calm[7].state, "Bounce");
    EXPECT_NEAR(calm[7].scale, 1, EPS);
    EXPECT_GT(lively[7].scale, 1.2f);
    EXPECT_LT(calm[7].iconAlpha, 0.8f);
    EXPECT_EQ(lively[7].iconAlpha, 1);
    // A state that keeps its moves walks as designed, and the pulse's colours come back.
    EXPECT_NEAR(calm.back().x, lively.back().x, EPS);
    EXPECT_NEAR(calm.back().iconAlpha, 1, EPS);
    EXPECT_NEAR(calm.back().alpha, lively.back().alpha, EPS);
}

// A fade between two states, the shop's page turn: with less motion the move is a cut, while
// the colours still fade.
TEST_F(AnimatorTest, LessMotionCutsAMoveBetweenStatesAndStillFadesColours) {
    auto& mesh = root.AddComponent<MeshRenderer>(Primitive::Sphere, Color{1, 1, 1, 1});
    ControllerBuilder b("Pages");
    b.State("Left", 1, LOOP).Calm(CalmMotion::HoldStart);
    b.Position({{0, {0, 0, 0}}, {1, {0, 0, 0}}}).Alpha({{0, 1}, {1, 1}});
    b.State("Right", 1, LOOP).Calm(CalmMotion::HoldStart);
    b.Position({{0, {10, 0, 0}}, {1, {10, 0, 0}}}).Alpha({{0, 0.5f}, {1, 0.5f}});
    const auto controller = b.Build();
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "calm" : "lively");
        engine.Module<DisplaySettings>().reduceMotion = calm;
        mesh.color.a = 1;
        if (animator) engine.DestroyImmediate(*animator);
        Make(controller);
        Frames(2);
        animator->CrossFade("Right", 1.0f);
        Frames(30);  // half way through the fade
        EXPECT_NEAR(X(), calm ? 10 : 5, 0.5f);
        EXPECT_NEAR(mesh.color.a, 0.75f, 0.05f);
    }
}

// A camera's cut hides behind a veil that fades out; a cut of anything else needs none.
TEST_F(AnimatorTest, LessMotionVeilsACameraCutOnlyAsItHappens) {
    DisplaySettings& settings = engine.Module<DisplaySettings>();
    settings.reduceMotion = true;
    ControllerBuilder b("Swoop");
    b.State("Home", 1, LOOP);
    b.State("To_Cow", 1).Calm(CalmMotion::HoldEnd).Position({{0, {0, 0, 0}}, {1, {0, 0, 5}}});
    b.Next("Home");
    const auto controller = b.Build();
    Make(controller);
    Frames(5);
    animator->Play("To_Cow");
    Frames(1);
    EXPECT_LT(settings.veilStart, 0) << "no camera: no veil";

    root.AddComponent<Camera>();
    animator->Play("Home");
    Frames(1);
    animator->Play("To_Cow");
    Frames(1);
    const double start = settings.veilStart;
    ASSERT_GE(start, 0);
    EXPECT_GT(settings.VeilAt(engine.Time()), 0.9f);
    Frames(12);
    EXPECT_EQ(settings.veilStart, start) << "one veil per cut";
    EXPECT_LT(settings.VeilAt(engine.Time()), 0.6f);
    Frames(60);
    EXPECT_EQ(settings.VeilAt(engine.Time()), 0);
}

}  // namespace
}  // namespace mb
