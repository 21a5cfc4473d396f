// Timed routines: C++20 coroutines owned by a component and resumed by the frame loop.
// A routine is written as a member or free function returning `Routine` that co_awaits
// WaitSeconds, NextFrame, WaitUntil, EndOfFrame or another routine's handle. It is dropped (its
// frame destroyed, never resumed) when its owner is destroyed or deactivated, or when stopped.
// Pass values or handles into routines, never references: the frame outlives the caller.
// Keep WaitUntil predicates to captures of handles and plain values: GCC 12 mishandles a
// temporary lambda owning a std::string inside a co_await expression.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "platform/engine/coroutine_support.h"

#include "platform/engine/handle.h"

namespace mb {

class Component;
class RoutineScheduler;

enum class WaitKind { None, Seconds, NextFrame, Until, EndOfFrame, Routine };

struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no routine
    RoutineScheduler* scheduler = nullptr;
    bool IsRunning() const;
    void Stop() const;
    constexpr bool operator==(const RoutineHandle& o) const {
        return index == o.index && generation == o.generation && scheduler == o.scheduler;
    }
    // `co_await handle` waits until that routine has finished or was stopped.
    bool await_ready() const noexcept { return !IsRunning(); }
    template <class Promise>
    void await_suspend(co::coroutine_handle<Promise> h) const {
        h.promise().wait = WaitKind::Routine;
        h.promise().awaited = *this;
    }
    void await_resume() const noexcept {}
};

class Routine {
  public:
    struct promise_type {
        const double* time = nullptr;  // the scheduler's clock, set when started
        const uint64_t* frameCount = nullptr;
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;  // Seconds: scaled game time to resume at
        uint64_t frame = 0;   // NextFrame / Until: frame the wait began in
        std::function<bool()> until;
        RoutineHandle awaited;

        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_;
};

// Awaitables. Each records its wait in the promise; the scheduler decides when to resume.
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Runs every routine of every component. Owned by the engine; one per engine.
class RoutineScheduler {
  public:
    RoutineScheduler(const double* gameTime, const uint64_t* frameCount);
    ~RoutineScheduler();

    // Runs the routine at once until its first wait, then resumes it in later steps.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);
    void StopAllOfObject(HandleId objectId);
    bool IsRunning(RoutineHandle handle) const;

    void ResumeTimed();       // frame step "routines resumed"
    void ResumeEndOfFrame();  // frame step "end-of-frame routines"
    size_t RunningCount() const;

  private:
    struct Entry {
        Routine::Handle coroutine;
        Handle<Component> owner;
        HandleId ownerObject;
        uint32_t generation = 0;
        bool running = false;  // inside resume(): destroying the frame must wait
        bool stopped = false;
    };
    void Resume(uint32_t index);
    void Finish(uint32_t index);
    bool Ready(const Entry& e, bool endOfFrame) const;

    const double* time_;
    const uint64_t* frame_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
};

}  // namespace mb
