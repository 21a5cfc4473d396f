// One run of the game, from start to quit or kill: an engine with every platform module wired to
// the data folder, the scenes registered and the first scene loaded. The desktop front end and the
// play-script driver both run the game through this, so they share every rule but presentation.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/runner/frame_stats.h"

namespace mb {

struct SessionOptions {
    bool headless = true;
    std::filesystem::path dataDir;
    // Headless: where the manual wall clock stands. Desktop: unset (the machine's clock), with an
    // optional shift the driver applied.
    std::optional<DateTime> wallClock;
    double clockShiftSeconds = 0;
    std::string store;  // target store override ("" = from the config)
    std::filesystem::path configFile;
    std::string firstScene;  // empty: the scene with build index 0
    uint32_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    StatsOptions stats;
};

// Registers scenes and templates on a fresh engine.
using SceneSetup = std::function<void(Engine&)>;

class GameSession {
  public:
    GameSession(const SessionOptions& options, const SceneSetup& setup);
    ~GameSession();

    Engine& GetEngine() { return *engine_; }
    // Runs one frame of `seconds`; a headless clock moves with it. Without focus only the clock
    // moves.
    void Frame(float seconds);
    // The platform's quit: components get OnApplicationQuit (the game saves there).
    void Quit();
    // A kill: unsaved writes are dropped before anything else can run.
    void Kill();
    DateTime Now() const;

  private:
    std::unique_ptr<Engine> engine_;
};

// The per-user data folder: $XDG_DATA_HOME/meadowby or ~/.local/share/meadowby.
std::filesystem::path DefaultDataDir();

}  // namespace mb
