/*
 * Runs the tween module through whole engine frames and checks what it leaves on transforms,
 * colours and callback counters. Each test starts tweens or timers on its own engine, advances a
 * number of equal frames, then compares the result with a value worked out from elapsed time,
 * duration and easing. Nothing advances between two runs of frames, so a cancel, destroy or move
 * placed there happens at a known time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/appearance.h"
#include "platform/engine/engine.h"
#include "platform/engine/tween.h"

namespace mb {
namespace {

class TweenTest : public ::testing::Test {
  protected:
    // Declared before tweens because members are initialised in this order and the reference is
    // taken from the engine.
    Engine engine;
    Tweens& tweens = engine.Module<Tweens>();

    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) engine.RunFrame(dt);
    }
    Vec3 PositionOf(GameObject& o) { return o.GetTransform().LocalPosition(); }
};

// --- Timing and end values ---

TEST_F(TweenTest, MoveEndsExactlyOnTargetAtItsDurationAndCompletesOnce) {
    GameObject& o = engine.CreateObject("mover");
    o.GetTransform().SetLocalPosition({1, 2, 3});
    const Vec3 target{4.3f, -1.7f, 0.1f};
    int completed = 0;
    TweenId id = tweens.Move(&o, target, 0.5f).OnComplete([&] { ++completed; });

    // 1/60 s frames do not sum to exactly 0.5 s; the move must still end on frame 30.
    Run(15, 1.0f / 60);
    // Fifteen frames are 0.25 s, half the duration, and without an easing set the move is linear:
    // x is 1 + 3.3 * 0.5 = 2.65.
    EXPECT_TRUE(ApproxEqual(PositionOf(o), Lerp(Vec3{1, 2, 3}, target, 0.5f)));
    Run(14, 1.0f / 60);
    EXPECT_NE(PositionOf(o), target);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(tweens.IsRunning(id));
    EXPECT_TRUE(tweens.IsTweening(&o));

    Run(1, 1.0f / 60);
    EXPECT_EQ(PositionOf(o), target);  // exact, not approximately
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.IsRunning(id));
    EXPECT_FALSE(tweens.IsTweening(&o));

    Run(5, 1.0f / 60);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(PositionOf(o), target);
}

// The tween runs from 0 to 1 over one second, so the callback receives the eased fraction itself.
// InQuad at a quarter is 0.25 * 0.25 = 0.0625. InBack goes below 0 and OutBack above 1, so eased
// values must not be clamped.
TEST_F(TweenTest, EasingsAtQuarterHalfAndEnds) {
    struct Case {
        Easing easing;
        float atQuarter, atHalf;
    };
    const Case cases[] = {
        {Easing::Linear, 0.25f, 0.5f},
        {Easing::InQuad, 0.0625f, 0.25f},
        {Easing::OutQuad, 0.4375f, 0.75f},
        {Easing::InOutQuad, 0.125f, 0.5f},
        {Easing::InCubic, 0.015625f, 0.125f},
        {Easing::OutCubic, 0.578125f, 0.875f},
        {Easing::InOutCubic, 0.0625f, 0.5f},
        {Easing::InOutSine, 0.1464466f, 0.5f},
        {Easing::InBack, -0.0641366f, -0.0876975f},
        {Easing::OutBack, 0.8174097f, 1.0876975f},
        {Easing::OutElastic, 0.9116117f, 1.015625f},
        {Easing::OutBounce, 0.4726563f, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.easing));
        std::vector<float> seen;
        tweens.Value(0, 1, 1, [&](float v) { seen.push_back(v); }).SetEase(c.easing);
        // A frame of zero length yields the sample at time 0. The next four reach 0.25 to 1 s and
        // the fifth adds nothing. The tween is then over, so its callback cannot touch this pass's
        // vector after it goes out of scope.
        engine.RunFrame(0);
        Run(5, 0.25f);
        ASSERT_EQ(seen.size(), 5u);  // nothing after the end
        EXPECT_EQ(seen[0], 0.0f);
        EXPECT_NEAR(seen[1], c.atQuarter, 1e-5f);
        EXPECT_NEAR(seen[2], c.atHalf, 1e-5f);
        EXPECT_EQ(seen[4], 1.0f);
    }
}

// The start is read when the delay runs out. From x = 2, halfway to 10 is 6; a start of 0 read at
// creation would give 5. MoveX writes x alone, so y keeps its 7.
TEST_F(TweenTest, DelayedTweenStartsFromTheValueWhenItsDelayEnds) {
    GameObject& o = engine.CreateObject("late");
    tweens.MoveX(&o, 10, 0.4f).SetDelay(0.3f);
    Run(2, 0.1f);
    EXPECT_EQ(PositionOf(o).x, 0);
    o.GetTransform().SetLocalPosition({2, 7, 0});  // moved by someone else while waiting
    Run(3, 0.1f);                                  // 0.3 s waited, then half the move
    EXPECT_NEAR(PositionOf(o).x, 6, 1e-4f);
    EXPECT_EQ(PositionOf(o).y, 7);
    Run(2, 0.1f);
    EXPECT_EQ(PositionOf(o).x, 10);
}

// Starts a timer and a move from Start, in the middle of a frame.
class Starter : public Component {
  public:
    std::vector<uint64_t>* fired = nullptr;
    void Start() override {
        Tweens& tweens = GetEngine().Module<Tweens>();
        // The callback uses this and the timer is given no owner, so the component must still
        // exist when it fires.
        tweens.Delay(0, [this] { fired->push_back(GetEngine().FrameCount()); });
        tweens.MoveX(&GetGameObject(), 1, 0.1f);
    }
};

// Start runs in frame 1, and what it creates first acts in frame 2. The move then gets its whole
// 0.1 s in one step, so x goes straight to 1.
TEST_F(TweenTest, TimerFiresOnceAfterItsDelayAndAZeroDelayWaitsForALaterFrame) {
    std::vector<uint64_t> fromUpdate;
    GameObject& o = engine.CreateObject("starter");
    o.AddComponent<Starter>().fired = &fromUpdate;
    Run(1, 0.1f);
    EXPECT_TRUE(fromUpdate.empty());
    EXPECT_EQ(PositionOf(o).x, 0);
    Run(1, 0.1f);
    EXPECT_EQ(fromUpdate, (std::vector<uint64_t>{2}));
    EXPECT_EQ(PositionOf(o).x, 1);

    std::vector<uint64_t> fired;
    // Two frames have run so far. Frames 3 to 5 make up the 0.3 s, and the zero delay started
    // inside the callback waits for frame 6.
    tweens.Delay(0.3f, [&] {  // and from a callback
        fired.push_back(engine.FrameCount());
        tweens.Delay(0, [&] { fired.push_back(engine.FrameCount()); });
    });
    Run(2, 0.1f);
    EXPECT_TRUE(fired.empty());
    Run(5, 0.1f);
    EXPECT_EQ(fired, (std::vector<uint64_t>{5, 6}));
}

// OutBack and OutElastic overshoot on the way, so a last step that only came near the target would
// fail these equality checks. One second outlasts the longest tween, 0.6 s.
TEST_F(TweenTest, EachPropertyEndsOnItsExactValue) {
    GameObject& o = engine.CreateObject("all");
    o.GetTransform().SetLocalScale({2, 2, 2});
    tweens.MoveX(&o, 3.3f, 0.5f).SetEase(Easing::OutBack);
    tweens.MoveY(&o, -1.1f, 0.3f).SetEase(Easing::InOutCubic);  // composes with MoveX
    tweens.Scale(&o, {0.7f, 1.3f, 0.9f}, 0.4f).SetEase(Easing::OutElastic);
    tweens.Rotate(&o, {10, 90, 30}, 0.6f).SetEase(Easing::InOutSine);
    Run(10, 0.1f);
    const Transform& t = o.GetTransform();
    EXPECT_EQ(t.LocalPosition(), (Vec3{3.3f, -1.1f, 0}));
    EXPECT_EQ(t.LocalScale(), (Vec3{0.7f, 1.3f, 0.9f}));
    EXPECT_EQ(t.LocalRotation(), Quat::Euler(10, 90, 30));
}

// The angle is interpolated, not the orientation: from 90 to 450, halfway is 270. Both ends are
// the same orientation, so a blend between rotations would not turn at all.
TEST_F(TweenTest, RotateZTurnsThroughTheAnglesWithoutWrapping) {
    GameObject& o = engine.CreateObject("wheel");
    o.GetTransform().SetLocalEulerAngles({0, 0, 90});
    tweens.RotateZ(&o, 360 + 90, 1);  // one full turn the long way round
    Run(5, 0.1f);
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().z, 270, 1e-2f);
    Run(5, 0.1f);
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().z, 90, 1e-2f);
}

// --- Colour ---

TEST_F(TweenTest, AlphaAndColorReachEveryTintableEachFromItsOwnStart) {
    GameObject& o = engine.CreateObject("lamp");
    auto& a = o.AddComponent<MeshRenderer>(Primitive::Box, Color{1, 0, 0, 1});
    auto& b = o.AddComponent<MeshRenderer>(Primitive::Box, Color{0, 1, 0, 0.5f});
    GameObject& child = o.CreateChild("shade");
    auto& c = child.AddComponent<MeshRenderer>(Primitive::Box, Color{0, 0, 1, 1});
    child.SetActive(false);  // inactive children fade too, so they match when shown

    // Both tweens work on the same renderers without overwriting each other. After half the time
    // the alphas have gone from 1 to 0.5 and from 0.5 to 0.25, while the first renderer's green is
    // halfway to 0.4.
    tweens.Alpha(&o, 0, 1, /*includeChildren=*/true);
    tweens.Color(&o, {0.2f, 0.4f, 0.6f, 0.9f}, 1);  // own object only; alpha left to Alpha
    Run(5, 0.1f);
    EXPECT_NEAR(a.color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(b.color.a, 0.25f, 1e-5f);
    EXPECT_NEAR(a.color.g, 0.2f, 1e-5f);
    Run(5, 0.1f);
    EXPECT_EQ(a.color, (Color{0.2f, 0.4f, 0.6f, 0}));
    EXPECT_EQ(b.color, (Color{0.2f, 0.4f, 0.6f, 0}));
    EXPECT_EQ(c.color, (Color{0, 0, 1, 0}));

    tweens.Alpha(&o, 1, 0.2f);  // without children
    Run(3, 0.1f);
    EXPECT_EQ(a.color.a, 1);
    EXPECT_EQ(c.color.a, 0);
}

// --- Loops ---

TEST_F(TweenTest, PingPongPlaysBackToTheStartThenCompletes) {
    GameObject& o = engine.CreateObject("swing");
    o.GetTransform().SetLocalPosition({1, 0, 0});
    int completed = 0;
    tweens.MoveX(&o, 9, 0.5f)
        .SetEase(Easing::InQuad)
        .SetLoops(2, LoopType::PingPong)
        .OnComplete([&] { ++completed; });
    Run(2, 0.125f);
    EXPECT_NEAR(PositionOf(o).x, 3, 1e-4f);  // 1 + 8 * 0.25
    Run(2, 0.125f);
    EXPECT_EQ(PositionOf(o).x, 9);
    // The outward curve is read in reverse here. Easing afresh from 9 would give 9 - 8 * 0.25 = 7
    // instead of 3.
    Run(2, 0.125f);
    EXPECT_NEAR(PositionOf(o).x, 3, 1e-4f);  // the way back mirrors the way out
    EXPECT_EQ(completed, 0);
    Run(2, 0.125f);
    EXPECT_EQ(PositionOf(o).x, 1);
    EXPECT_EQ(completed, 1);
}

// A loop count of -1 repeats without end. The 0.15 s left after four passes gives 0.15 / 0.4 * 10
// = 3.75. If leftover time were dropped, each pass would take two frames and the seventh frame
// would show 6.25.
TEST_F(TweenTest, EndlessRestartCarriesLeftoverTimeAndNeverCompletes) {
    GameObject& o = engine.CreateObject("spin");
    bool completed = false;
    TweenId id = tweens.MoveX(&o, 10, 0.4f).SetLoops(-1).OnComplete([&] { completed = true; });
    Run(7, 0.25f);  // 1.75 s = four whole passes and 0.15 s of the next
    EXPECT_NEAR(PositionOf(o).x, 3.75f, 1e-3f);
    Run(1000, 0.1f);
    EXPECT_TRUE(tweens.IsRunning(id));
    EXPECT_FALSE(completed);
}

// --- Cancel and death ---

TEST_F(TweenTest, CancelStopsWithoutCompletion) {
    GameObject& o = engine.CreateObject("stopped");
    GameObject& other = engine.CreateObject("other");
    int callbacks = 0;
    TweenId id = tweens.MoveX(&o, 10, 1).OnComplete([&] { ++callbacks; });
    Run(3, 0.1f);
    tweens.Cancel(id);
    const Vec3 at = PositionOf(o);
    Run(20, 0.1f);
    EXPECT_EQ(PositionOf(o), at);
    EXPECT_FALSE(tweens.IsRunning(id));

    // CancelAll takes the object's tweens and timers, not the neighbour's.
    tweens.Scale(&o, {3, 3, 3}, 1).OnComplete([&] { ++callbacks; });
    tweens.Delay(
        0.5f, [&] { ++callbacks; }, &o);
    int otherDone = 0;
    tweens.MoveY(&other, 1, 0.2f).OnComplete([&] { ++otherDone; });
    tweens.CancelAll(&o);  // before they were ever admitted
    // No frame has run since these tweens were made, so both calls must also cover tweens still
    // waiting for their first step.
    EXPECT_FALSE(tweens.IsTweening(&o));
    EXPECT_TRUE(tweens.IsTweening(&other));
    Run(20, 0.1f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(otherDone, 1);
    EXPECT_EQ(o.GetTransform().LocalScale(), (Vec3{1, 1, 1}));
}

// Only 0.2 s pass before the destroy and the shortest item lasts 0.5 s, so nothing can have
// finished by then. The timer and the value tween are tied to the object by their last argument.
TEST_F(TweenTest, TweensOfADestroyedObjectAreDroppedSilently) {
    GameObject& o = engine.CreateObject("doomed");
    GameObject& child = o.CreateChild("part");
    child.AddComponent<MeshRenderer>();
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    TweenId move = tweens.Move(&o, {5, 5, 5}, 1).OnComplete(count);
    tweens.Alpha(&o, 0, 1, true).OnComplete(count);
    tweens.Delay(0.5f, count, &o);
    tweens
        .Value(
            0, 1, 1, [&](float) {}, &o)
        .OnComplete(count);
    Run(2, 0.1f);
    engine.Destroy(o);  // gone at the end of this frame
    Run(1, 0.1f);
    EXPECT_FALSE(tweens.IsRunning(move));
    Run(20, 0.1f);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, TargetsDyingMidTweenAreNotTouchedAgain) {
    GameObject& o = engine.CreateObject("self-destruct");
    GameObject& child = o.CreateChild("lamp");
    auto& lamp = child.AddComponent<MeshRenderer>();
    auto& base = o.AddComponent<MeshRenderer>();
    tweens.Alpha(&o, 0, 1, true);
    Run(1, 0.1f);
    engine.DestroyImmediate(lamp);  // the fade still holds it
    Run(1, 0.1f);
    EXPECT_NEAR(base.color.a, 0.8f, 1e-5f);

    // The last step's update callback kills the object: no completion after that.
    bool completed = false;
    // Once the object dies, o dangles. The handle can still be asked, and its null result prevents
    // a second destroy.
    Handle<GameObject> self = &o;
    // The tween lasts one frame, so update and completion fall in the same step and the target
    // must be checked again between them.
    tweens.MoveX(&o, 4, 0.1f)
        .OnUpdate([&](float) {
            if (GameObject* g = self.Get()) engine.DestroyImmediate(*g);
        })
        .OnComplete([&] { completed = true; });
    Run(3, 0.1f);
    EXPECT_FALSE(self.Alive());
    EXPECT_FALSE(completed);
}

// --- Callbacks ---

TEST_F(TweenTest, CallbackCancelsItsTweenAndStartsAnotherThatRunsFromTheNextFrame) {
    GameObject& o = engine.CreateObject("relay");
    bool firstCompleted = false;
    int secondCompleted = 0;
    // Captured by reference because first is assigned only after the chain below returns; the
    // callback runs in a later frame. A value of 0 means no tween yet.
    TweenId first{}, second{};
    first = tweens.MoveX(&o, 10, 1)
                .OnUpdate([&](float eased) {
                    if (eased < 0.25f || second.value != 0) return;
                    tweens.Cancel(first);
                    second = tweens.MoveY(&o, 2, 0.2f).OnComplete([&] { ++secondCompleted; });
                })
                .OnComplete([&] { firstCompleted = true; });
    Run(3, 0.1f);
    ASSERT_NE(second.value, 0u);
    EXPECT_FALSE(tweens.IsRunning(first));
    EXPECT_TRUE(tweens.IsRunning(second));
    EXPECT_EQ(PositionOf(o).y, 0);  // not yet advanced in the frame that made it
    Run(1, 0.1f);
    EXPECT_NEAR(PositionOf(o).y, 1, 1e-4f);
    Run(30, 0.1f);
    EXPECT_NEAR(PositionOf(o).x, 3, 1e-4f);  // where the cancelled move left it
    EXPECT_EQ(PositionOf(o).y, 2);
    EXPECT_FALSE(firstCompleted);
    EXPECT_EQ(secondCompleted, 1);
}

// The first move ends in frame 2. The one made in its callback steps in frames 3 and 4, so the
// chain loses no frame between its links.
TEST_F(TweenTest, CompleteCallbackChainsTheNextStep) {
    GameObject& o = engine.CreateObject("chain");
    std::vector<uint64_t> doneAt;
    tweens.MoveX(&o, 1, 0.2f).OnComplete([&] {
        doneAt.push_back(engine.FrameCount());
        tweens.MoveX(&o, 0, 0.2f).OnComplete([&] { doneAt.push_back(engine.FrameCount()); });
    });
    Run(6, 0.1f);
    EXPECT_EQ(doneAt, (std::vector<uint64_t>{2, 4}));
    EXPECT_EQ(PositionOf(o).x, 0);
}

}  // namespace
}  // namespace mb
