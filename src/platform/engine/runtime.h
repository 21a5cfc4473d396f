// What the game reads of the machine it runs on: the wall clock, the random source and the data
// folder. Headless runs use a clock that only moves when told (the driver moves it with every
// frame); the desktop reads the machine's local time, which the driver may also shift.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"

namespace mb {

class Runtime : public EngineModule {
  public:
    Runtime() : clock_(std::make_unique<SystemClock>()) {}

    DateTime Now() const { return clock_->Now(); }
    // Moves the wall clock by a signed number of seconds.
    void MoveClock(double seconds);
    void UseManualClock(DateTime start);
    void UseSystemClock() { clock_ = std::make_unique<SystemClock>(); }
    bool ClockIsManual() const { return dynamic_cast<ManualClock*>(clock_.get()) != nullptr; }

    Random random;
    std::filesystem::path dataDir;

  private:
    std::unique_ptr<Clock> clock_;
};

}  // namespace mb
