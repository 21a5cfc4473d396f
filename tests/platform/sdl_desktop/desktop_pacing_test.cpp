#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/desktop_pacing.h"

namespace mb {
namespace {

// Runs `frames` frames through the pacer. Each frame works for `work` seconds, then presents
// (taking `present` seconds, the vsync wait) and sleeps what the pacer asks, in whole
// milliseconds as SDL_Delay does, overslept a little. Returns the seconds that passed.
double RunFrames(FramePacer& pacer, int frames, double work, double present = 0) {
    double now = 100;
    const double start = now;
    for (int i = 0; i < frames; ++i) {
        now += work + present;
        double wait = pacer.AfterPresent(now);
        EXPECT_GE(wait, 0);
        if (wait > 0) now += std::floor(wait * 1000) / 1000 + 0.0002;
    }
    return now - start;
}

TEST(FramePacing, WithoutVsyncHoldsSixtyFramesASecond) {
    for (double work : {0.0005, 0.005, 0.015}) {
        SCOPED_TRACE(work);
        FramePacer pacer(false);
        EXPECT_TRUE(pacer.Capped());
        EXPECT_NEAR(RunFrames(pacer, 600, work), 10.0, 0.05);
    }
}

TEST(FramePacing, SlowFramesAreNotDelayedAndAStallIsNotCaughtUp) {
    FramePacer slow(false);
    EXPECT_NEAR(RunFrames(slow, 100, 0.030), 3.0, 0.001);  // slower than 60 fps: never sleeps

    FramePacer pacer(false);
    pacer.AfterPresent(0);
    EXPECT_EQ(pacer.AfterPresent(2), 0);  // a 2 s stall
    // The schedule restarts from the stall instead of running frames unpaced to catch up.
    EXPECT_GT(pacer.AfterPresent(2.001), 0.015);
}

TEST(FramePacing, AWaitingPresentRunsFreeAndOneThatDoesNotWaitIsCapped) {
    struct Case {
        double present;
        bool capped;
    };
    for (Case c : {Case{1 / 60.0, false}, Case{1 / 144.0, false}, Case{0.0001, true}}) {
        SCOPED_TRACE(c.present);
        FramePacer pacer(true);
        double elapsed = RunFrames(pacer, 300, 0.0005, c.present);
        EXPECT_EQ(pacer.Capped(), c.capped);
        if (c.capped) {
            // Capped after the first probe window: the rest ran at 60 fps.
            EXPECT_GT(elapsed, (300 - FramePacer::PROBE_FRAMES - 1) / 60.0 - 0.05);
        } else {
            EXPECT_NEAR(elapsed, 300 * (0.0005 + c.present), 1e-6);
        }
    }
}

// Warming up waits a second after the first frame, and then follows only frames that kept to
// the display's refresh.
TEST(WarmUpPacing, OnlyAfterTheFirstSecondAndAFrameOnTime) {
    struct Case {
        double sinceFirst, lastFrame, allowance;
    };
    for (Case c : {Case{0, 1 / 60.0, 0}, Case{0.99, 1 / 60.0, 0}, Case{1.0, 0, 0},
                   Case{1.5, 1 / 60.0, WarmUpPacer::BUDGET}, Case{2, 0.012, WarmUpPacer::BUDGET},
                   Case{2, 0.018, 0}, Case{60, 0.034, 0}}) {
        SCOPED_TRACE(testing::Message() << c.sinceFirst << " s, " << c.lastFrame << " s");
        WarmUpPacer pacer;
        EXPECT_EQ(pacer.Allowance(100, 1 / 60.0), 0) << "never in the first frame";
        EXPECT_EQ(pacer.Allowance(100 + c.sinceFirst, c.lastFrame), c.allowance);
    }
}

}  // namespace
}  // namespace mb
