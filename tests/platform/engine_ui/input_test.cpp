// The input model (one primary pointer, keys, text) and the swipe detector.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace mb {
namespace {

// The steps share one Input and build on each other, so their order matters. Down and up are true
// only in the frame that received the event. A tap within one frame sets both, is never seen as
// held, and still counts as one touch in phase Began.
TEST(Input, FrameSeesWhatWasQueuedSinceTheLastFrame) {
    Engine engine;
    Input& in = engine.Module<Input>();
    struct Step {
        const char* what;
        std::vector<InputEvent::Type> queue;
        bool down, held, up;
        TouchPhase phase;
        int touches;
    };
    using T = InputEvent::Type;
    const Step steps[] = {
        {"nothing yet", {}, false, false, false, TouchPhase::Stationary, 0},
        {"press", {T::PointerDown}, true, true, false, TouchPhase::Began, 1},
        {"hold", {}, false, true, false, TouchPhase::Stationary, 1},
        {"move", {T::PointerMove}, false, true, false, TouchPhase::Moved, 1},
        {"release", {T::PointerUp}, false, false, true, TouchPhase::Ended, 1},
        {"after", {}, false, false, false, TouchPhase::Stationary, 0},
        {"tap within one frame",
         {T::PointerDown, T::PointerUp},
         true,
         false,
         true,
         TouchPhase::Began,
         1},
    };
    // Each queued event gets its own x, 10 further on, so the final check proves that the position
    // comes from the last event: five events end at 150.
    float x = 100;
    for (const Step& s : steps) {
        for (T t : s.queue) {
            x += 10;
            if (t == T::PointerDown) in.QueuePointerDown({x, 200});
            if (t == T::PointerMove) in.QueuePointerMove({x, 200});
            if (t == T::PointerUp) in.QueuePointerUp({x, 200});
        }
        engine.RunFrame(FRAME);
        EXPECT_EQ(in.PointerDown(), s.down) << s.what;
        EXPECT_EQ(in.PointerHeld(), s.held) << s.what;
        EXPECT_EQ(in.PointerUp(), s.up) << s.what;
        EXPECT_EQ(in.TouchCount(), s.touches) << s.what;
        if (s.touches) {
            EXPECT_EQ(in.GetTouch(0).phase, s.phase) << s.what;
        }
        EXPECT_EQ(in.PointerDownForWorld(), s.down) << "no canvas: every press is a world press";
    }
    EXPECT_FLOAT_EQ(in.PointerPosition().x, x);

    // The move of 10 px shows as the touch's delta in that frame only.
    in.QueuePointerDown({0, 0});
    // The press gets a frame of its own, so the next delta holds only the 30 px move.
    engine.RunFrame(FRAME);
    in.QueuePointerMove({0, 30});
    engine.RunFrame(FRAME);
    EXPECT_FLOAT_EQ(in.GetTouch(0).deltaPosition.y, 30);
    engine.RunFrame(FRAME);
    EXPECT_FLOAT_EQ(in.GetTouch(0).deltaPosition.y, 0);

    // Text queued in several pieces is joined within a frame. Like the back key, it is gone in the
    // next frame whether or not it was read.
    in.QueueBackKey();
    in.QueueText("ab");
    in.QueueText("c");
    engine.RunFrame(FRAME);
    EXPECT_TRUE(in.BackKeyDown());
    EXPECT_EQ(in.TextThisFrame(), "abc");
    engine.RunFrame(FRAME);
    EXPECT_FALSE(in.BackKeyDown());
    EXPECT_EQ(in.TextThisFrame(), "");
}

struct SwipeCase {
    const char* what;
    Vec2 move;
    int frames;  // from press to release
    SwipeDirection expected;
};

// A swipe needs enough horizontal distance, a short enough time and a mainly horizontal direction.
// The default minimum is 108 px, so 110 passes and 100 fails. The stroke of 150 by 300 is long
// enough sideways but rises more than it runs.
TEST(Swipe, QuickLongHorizontalStrokesOnly) {
    Engine engine;
    Input& in = engine.Module<Input>();
    auto& detector = engine.CreateObject("Swipe").AddComponent<SwipeDetector>();
    std::vector<SwipeDirection> events;
    detector.onSwipe = [&](SwipeDirection d) { events.push_back(d); };

    // Default minimum: a tenth of the 1080 px screen.
    const SwipeCase cases[] = {
        {"left", {-400, 0}, 6, SwipeDirection::Left},
        {"right", {400, 30}, 6, SwipeDirection::Right},
        {"just long enough", {110, 0}, 2, SwipeDirection::Right},
        {"too short", {100, 0}, 2, SwipeDirection::None},
        {"too slow", {400, 0}, 45, SwipeDirection::None},
        {"exactly the time limit", {-400, 0}, 30, SwipeDirection::Left},
        {"mostly vertical", {150, 300}, 3, SwipeDirection::None},
    };
    for (const SwipeCase& c : cases) {
        events.clear();
        const Vec2 start{540, 960};
        in.QueuePointerDown(start);
        engine.RunFrame(FRAME);
        // Spreads the stroke evenly and leaves the last frame to the release. With 6 frames there
        // are five moves, at 1/6 to 5/6 of the way. The 400 px strokes pass the minimum long
        // before the end, yet nothing may be reported until then.
        for (int f = 1; f < c.frames; ++f) {
            const float t = static_cast<float>(f) / static_cast<float>(c.frames);
            in.QueuePointerMove(start + c.move * t);
            engine.RunFrame(FRAME);
            EXPECT_EQ(detector.Poll(), SwipeDirection::None) << c.what << ": not before release";
        }
        in.QueuePointerUp(start + c.move);
        engine.RunFrame(FRAME);
        // Stored because Poll hands a swipe out once; a second call in the same frame already
        // returns None.
        const SwipeDirection polled = detector.Poll();
        EXPECT_EQ(polled, c.expected) << c.what;
        EXPECT_EQ(detector.Poll(), SwipeDirection::None) << c.what << ": handed out once";
        if (c.expected == SwipeDirection::None)
            EXPECT_TRUE(events.empty()) << c.what;
        else
            EXPECT_EQ(events, std::vector<SwipeDirection>{c.expected}) << c.what;
    }

    // An unpolled gesture does not linger into later frames.
    in.QueuePointerDown({540, 960});
    engine.RunFrame(FRAME);
    in.QueuePointerUp({100, 960});
    engine.RunFrame(FRAME);
    // The 440 px stroke is a valid swipe in the frame of its release. This extra frame makes it
    // expire before anyone asks.
    engine.RunFrame(FRAME);
    EXPECT_EQ(detector.Poll(), SwipeDirection::None);

    // An explicit minimum replaces the default taken from the screen size, so the same 440 px
    // stroke no longer counts.
    detector.minDistance = 500;
    in.QueuePointerDown({540, 960});
    engine.RunFrame(FRAME);
    in.QueuePointerUp({100, 960});
    engine.RunFrame(FRAME);
    EXPECT_EQ(detector.Poll(), SwipeDirection::None) << "440 px is short of a 500 px minimum";
}

}  // namespace
}  // namespace mb
