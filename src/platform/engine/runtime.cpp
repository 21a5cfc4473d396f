/*
 * Shifts or replaces the wall clock; MoveClock treats every clock that is not a ManualClock as a
 * SystemClock.
 */
#include "platform/engine/runtime.h"

namespace mb {

void Runtime::MoveClock(double seconds) {
    if (auto* manual = dynamic_cast<ManualClock*>(clock_.get()))
        manual->Advance(seconds);
    else
        static_cast<SystemClock*>(clock_.get())->Move(seconds);
}

void Runtime::UseManualClock(DateTime start) {
    clock_ = std::make_unique<ManualClock>(start);
}

}  // namespace mb
