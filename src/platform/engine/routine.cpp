/*
 * Runs coroutines as routines tied to a component. The scheduler's table owns the coroutine
 * frames. An awaitable only writes into the promise what the routine waits for; ResumeTimed and
 * ResumeEndOfFrame later ask Ready and continue those that are due. Handles name a slot by index
 * and generation, so one kept after its routine ended does not match the slot's next user. Finish
 * is where a slot is given back, and a routine that is executing is only marked until it suspends.
 */
#include "platform/engine/routine.h"

#include <exception>

#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace mb {

// --- Routine and awaitables ---

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown so the handlers can sort it by type and log its message; the program then ends.
        throw;
    } catch (const std::exception& e) {
        Log("routine threw: {}", e.what());
    } catch (...) {
        Log("routine threw a non-standard exception");
    }
    std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    // Without this test a self-move would destroy the frame it is meant to keep.
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    // An absolute game time: 2 seconds awaited at time 10 gives 12. Start must have set the clock
    // pointers before the routine runs.
    p.resumeAt = *p.time + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.frame = *p.frameCount;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    // The predicate is first tested in a later frame, not in the one that suspends.
    p.frame = *p.frameCount;
    p.until = std::move(predicate);
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitKind::EndOfFrame;
}

bool RoutineHandle::IsRunning() const {
    return scheduler && scheduler->IsRunning(*this);
}

void RoutineHandle::Stop() const {
    if (scheduler) scheduler->Stop(*this);
}

// --- Scheduler ---

RoutineScheduler::RoutineScheduler(const double* gameTime, const uint64_t* frameCount)
    : time_(gameTime), frame_(frameCount) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.coroutine) e.coroutine.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    // The frame belongs to Start from here, so a refusal has to destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || !owner->GetGameObject().ActiveInHierarchy()) {
        // As in the engines we follow, a routine cannot start on an inactive object.
        Log("routine not started: its owner is inactive");
        h.destroy();
        return {};
    }
    h.promise().time = time_;
    h.promise().frameCount = frame_;
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
    }
    Entry& e = entries_[index];
    e.coroutine = h;
    e.owner = owner;
    e.ownerObject = owner->GetGameObject().Id();
    // Start and Finish both advance the generation, which outdates older handles; 0 is skipped on
    // wrap.
    if (++e.generation == 0) e.generation = 1;
    e.running = false;
    e.stopped = false;
    // Built before Resume, which may grow the table and leave `e` dangling, or finish the routine
    // at once.
    RoutineHandle handle{index, e.generation, this};
    Resume(index);
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    if (h.scheduler != this || h.index >= entries_.size()) return false;
    const Entry& e = entries_[h.index];
    return e.coroutine && e.generation == h.generation && !e.stopped;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h)) return;
    Entry& e = entries_[h.index];
    // A routine may stop itself, and destroying an executing frame is undefined, so Resume
    // finishes it once control returns.
    e.stopped = true;
    if (!e.running) Finish(h.index);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    HandleId id = owner->Id();
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        // Fetched by index on each turn, since Finish can run destructors that grow the table.
        Entry& e = entries_[i];
        if (e.coroutine && !e.stopped && e.owner.Id() == id) {
            e.stopped = true;
            if (!e.running) Finish(i);
        }
    }
}

void RoutineScheduler::StopAllOfObject(HandleId objectId) {
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // Compares the id stored at start, so the owner component need not exist any more.
        if (e.coroutine && !e.stopped && e.ownerObject == objectId) {
            e.stopped = true;
            if (!e.running) Finish(i);
        }
    }
}

void RoutineScheduler::Resume(uint32_t index) {
    entries_[index].running = true;
    Routine::Handle h = entries_[index].coroutine;
    h.promise().wait = WaitKind::None;
    h.resume();
    // Starting other routines inside resume() may have grown the table: look the entry up again.
    Entry& e = entries_[index];
    e.running = false;
    if (e.stopped || h.done()) Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
    Entry& e = entries_[index];
    Routine::Handle h = e.coroutine;
    // The slot is emptied and freed before the frame is destroyed, so destructors that call back
    // in find a consistent table.
    e.coroutine = {};
    e.owner = {};
    e.stopped = false;
    if (++e.generation == 0) e.generation = 1;
    free_.push_back(index);
    h.destroy();  // runs the frame's destructors, which may stop or start other routines
}

bool RoutineScheduler::Ready(const Entry& e, bool endOfFrame) const {
    const auto& p = e.coroutine.promise();
    if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
    switch (p.wait) {
        case WaitKind::Seconds:
            // Summed steps can fall a hair short: ten times 0.1 gives 0.9999999999999999, which
            // must still end a 1 second wait.
            return *time_ >= p.resumeAt - 1e-9;
        case WaitKind::NextFrame:
            return *frame_ > p.frame;
        case WaitKind::Until:
            return *frame_ > p.frame && p.until();
        case WaitKind::Routine:
            // Stopping the awaited routine releases the waiter just as finishing does.
            return !p.awaited.IsRunning();
        case WaitKind::EndOfFrame:
            return false;
        case WaitKind::None:
            return true;
    }
    return false;
}

void RoutineScheduler::ResumeTimed() {
    // Routines started during this pass wait for the next one.
    const size_t count = entries_.size();
    for (uint32_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.coroutine || e.stopped || e.running) continue;
        Component* owner = e.owner.Get();
        // An inactive owner ends the routine for good, even if its wait is not yet due; it is not
        // paused.
        if (!owner || !owner->GetGameObject().ActiveInHierarchy()) {
            Finish(i);
            continue;
        }
        if (Ready(e, false)) Resume(i);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    const size_t count = entries_.size();
    for (uint32_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.coroutine || e.stopped || e.running) continue;
        // Only a destroyed owner ends the routine here; this pass does not test whether its object
        // is active.
        if (!e.owner.Alive()) {
            Finish(i);
            continue;
        }
        if (Ready(e, true)) Resume(i);
    }
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (e.coroutine && !e.stopped) ++n;
    return n;
}

}  // namespace mb
