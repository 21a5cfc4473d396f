/*
 * Checks when coroutine routines run, wait, stop and are dropped, using a Worker component whose
 * routines write into a log. Worker's late update writes there too, so a "late" entry marks each
 * frame and shows on which side of it a routine resumed. The fixture gives each test a new engine
 * with one Worker and moves time by whole frames of a sixtieth of a second. Routines belong to the
 * component that starts them: destroying or deactivating its object ends them, and a counter
 * raised by FrameGuard shows that their frames were really torn down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Marks its destruction, so a test can tell whether a routine's frame was torn down.
struct FrameGuard {
    std::shared_ptr<int> destroyed;
    ~FrameGuard() {
        if (destroyed) ++*destroyed;
    }
};

class Worker : public Component {
  public:
    std::vector<std::string> log;
    // Shared, not a plain int, so that a test can keep a copy and read the count after the worker
    // has been destroyed.
    std::shared_ptr<int> framesDestroyed = std::make_shared<int>(0);
    bool flag = false;

    // The text is taken by value, so the coroutine's frame keeps its own copy. A reference to the
    // caller's temporary would dangle after the wait.
    Routine IWaitThenNote(double seconds, std::string text) {
        // Lives in the coroutine's frame, so the count goes up both when the routine finishes and
        // when it is dropped during the wait.
        FrameGuard guard{framesDestroyed};
        co_await WaitSeconds(seconds);
        log.push_back(text);
    }
    Routine IEveryFrame(int count) {
        for (int i = 0; i < count; ++i) {
            log.push_back("tick" + std::to_string(GetEngine().FrameCount()));
            co_await NextFrame();
        }
    }
    Routine IUntilFlag() {
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag");
    }
    Routine IEndOfFrame() {
        co_await EndOfFrame();
        log.push_back("end" + std::to_string(GetEngine().FrameCount()));
    }
    Routine IOuter() {
        log.push_back("outer-start");
        // The inner routine starts at once and runs to its own wait; the outer one then sleeps
        // until the inner has ended.
        co_await StartRoutine(IWaitThenNote(0.1, "inner"));
        log.push_back("outer-end");
    }
    Routine IStopsItself(RoutineHandle* self) {
        // This wait must come before the use of self: a routine runs inside StartRoutine up to its
        // first wait, when the caller has not yet stored the returned handle.
        co_await NextFrame();
        self->Stop();
        log.push_back("after-stop");  // still runs: stopping takes effect at the next wait
        co_await NextFrame();
        log.push_back("never");
    }
    void LateUpdate() override { log.push_back("late"); }
};

struct Fixture : ::testing::Test {
    // The order of these members matters, since each one is made from the one above it.
    Engine engine;
    GameObject& object = engine.CreateObject("Worker");
    Worker& worker = object.AddComponent<Worker>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(FRAME);
    }
};

using Routines = Fixture;

TEST_F(Routines, WaitSecondsResumesOnceTheTimeHasPassed) {
    worker.StartRoutine(worker.IWaitThenNote(0.5, "done"));
    // 29 frames are about 0.483 s, still short of 0.5 s; the thirtieth reaches it.
    Frames(29);
    EXPECT_TRUE(worker.log.empty() || worker.log.back() != "done");
    Frames(1);
    // The last entry is the "late" of the same frame, so the routine's note is the one before it.
    EXPECT_EQ(worker.log.end()[-2], "done") << "resumed before late update of frame 30";
}

TEST_F(Routines, RunsAtOnceUntilTheFirstWait) {
    worker.StartRoutine(worker.IEveryFrame(2));
    EXPECT_EQ(worker.log, (std::vector<std::string>{"tick0"}));
    Frames(2);
    // The second frame adds only "late": the routine resumes, finds its count of 2 used up and
    // ends.
    EXPECT_EQ(worker.log, (std::vector<std::string>{"tick0", "tick1", "late", "late"}));
}

TEST_F(Routines, WaitUntilAndEndOfFrame) {
    worker.StartRoutine(worker.IUntilFlag());
    Frames(3);
    EXPECT_EQ(std::count(worker.log.begin(), worker.log.end(), "flag"), 0);
    worker.flag = true;
    Frames(1);
    EXPECT_EQ(std::count(worker.log.begin(), worker.log.end(), "flag"), 1);
    worker.log.clear();
    Frames(1);
    // Five frames have run by now. The routine goes straight to its wait and writes nothing, so
    // its note must carry the number of the next frame, 6.
    worker.StartRoutine(worker.IEndOfFrame());
    EXPECT_TRUE(std::find(worker.log.begin(), worker.log.end(), "end5") == worker.log.end());
    Frames(1);
    EXPECT_EQ(worker.log.back(), "end6") << "end-of-frame comes after late update";
}

TEST_F(Routines, DroppedWhenOwnerDestroyed) {
    worker.StartRoutine(worker.IWaitThenNote(0.2, "must-not-run"));
    // Copied before the destroy, because the worker that holds the original will be gone when the
    // count is read.
    auto destroyed = worker.framesDestroyed;
    Frames(2);
    engine.Destroy(object);
    // Half a second, well past the 0.2 s wait, so a routine that had survived would have written
    // its text.
    Frames(30);
    EXPECT_EQ(*destroyed, 1) << "the routine's frame is torn down with its owner";
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(Routines, DroppedWhenOwnerDeactivatedAndNotRestarted) {
    worker.StartRoutine(worker.IWaitThenNote(0.1, "must-not-run"));
    object.SetActive(false);
    // No frame has run since SetActive(false), so the teardown happens within that call and not at
    // the end of a frame.
    EXPECT_EQ(*worker.framesDestroyed, 1);
    object.SetActive(true);
    Frames(20);
    EXPECT_TRUE(std::find(worker.log.begin(), worker.log.end(), "must-not-run") ==
                worker.log.end());
    // Nor can one start while inactive.
    object.SetActive(false);
    // On an active object this routine would be waiting at its NextFrame and count as running, so
    // false means that it was refused, not that it had finished.
    EXPECT_FALSE(worker.StartRoutine(worker.IEveryFrame(1)).IsRunning());
}

TEST_F(Routines, StopByHandleAndWaitingOnAStoppedRoutine) {
    RoutineHandle h = worker.StartRoutine(worker.IWaitThenNote(1.0, "stopped-one"));
    EXPECT_TRUE(h.IsRunning());
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    // 70 frames are about 1.17 s, past the 1.0 s that the stopped routine was to wait.
    Frames(70);
    EXPECT_TRUE(worker.log.empty() || worker.log.back() == "late");

    worker.log.clear();
    worker.StartRoutine(worker.IOuter());
    // 10 frames are about 0.167 s, enough for the inner wait of 0.1 s and for the outer routine to
    // go on after it.
    Frames(10);
    EXPECT_EQ(worker.log.front(), "outer-start");
    EXPECT_NE(std::find(worker.log.begin(), worker.log.end(), "inner"), worker.log.end());
    auto innerAt = std::find(worker.log.begin(), worker.log.end(), "inner");
    auto outerEnd = std::find(worker.log.begin(), worker.log.end(), "outer-end");
    ASSERT_NE(outerEnd, worker.log.end()) << "a routine waiting on another resumes after it";
    EXPECT_LT(innerAt, outerEnd);
}

TEST_F(Routines, ARoutineCanStopItself) {
    RoutineHandle h;
    // The routine gets the address of h, not its value, because h is filled only when StartRoutine
    // returns. It must stay in scope while the frames run.
    h = worker.StartRoutine(worker.IStopsItself(&h));
    Frames(4);
    EXPECT_NE(std::find(worker.log.begin(), worker.log.end(), "after-stop"), worker.log.end());
    EXPECT_EQ(std::find(worker.log.begin(), worker.log.end(), "never"), worker.log.end());
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, OwnerDestroyedFromInsideItsOwnRoutine) {
    struct SelfDestruct : Component {
        Routine IRun() {
            co_await NextFrame();
            // Takes away the routine's owner while the routine itself is executing, so the engine
            // may not free the coroutine's frame before it suspends.
            GetEngine().DestroyImmediate(GetGameObject());
            co_await NextFrame();  // never resumed: the frame is destroyed after this suspend
        }
    };
    GameObject& o = engine.CreateObject("Doomed");
    auto& c = o.AddComponent<SelfDestruct>();
    c.StartRoutine(c.IRun());
    // The reference o must not be used once the object is gone, so the check goes through a handle
    // taken beforehand.
    Handle<GameObject> h(&o);
    Frames(3);
    EXPECT_FALSE(h.Alive());
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace mb
