// The play-script driver: runs the game headless and executes a script of commands against it,
// one line at a time. Time moves only by commands (a frame is 1/60 s of game and wall time).
// Exit codes: 0 every expectation held, 1 an expect failed, 2 a command could not run.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/runner/frame_stats.h"
#include "platform/runner/game_session.h"
#include "platform/runner/play_script.h"

namespace mb {

// Renders the engine's current frame into a PNG; set by the app when a renderer is built in.
using Screenshotter =
    std::function<bool(Engine&, const std::filesystem::path&, std::string& error)>;
// Runs after every frame the driver runs, on whichever session is current (restarts included):
// how a window shows the run. A returned reason ends the run with exit 2.
using FrameHook = std::function<std::optional<std::string>(Engine&)>;

class PlayDriver {
  public:
    static constexpr float FRAME = 1.0f / 60.0f;
    // The most frames one command runs: thirty days of game time.
    static constexpr int64_t MAX_FRAMES = int64_t{30} * 24 * 3600 * 60;
    // The most one `clock` or `away` moves the wall clock: a hundred years.
    static constexpr double MAX_CLOCK_SECONDS = 100.0 * 365.25 * 24 * 3600;

    PlayDriver(SessionOptions options, SceneSetup setup, std::ostream& out, std::ostream& err);
    ~PlayDriver();

    void SetScreenshotter(Screenshotter s) { screenshotter_ = std::move(s); }
    void SetFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }
    int Run(const ParsedScript& script);
    GameSession& Session() { return *session_; }
    // Every frame the driver runs is timed here; a frame hook that draws notes its cost.
    FrameStats& Stats() { return stats_; }

  private:
    enum Status { OK = 0, EXPECT_FAILED = 1, CANNOT_RUN = 2 };
    struct Failure {
        Status status;
        std::string message;
    };

    std::optional<Failure> Execute(const ScriptLine& line);
    // Reads a query starting at words[at]; advances `at` past it.
    std::optional<std::string> Query(const std::vector<std::string>& words, size_t& at,
                                     std::string& error);
    void Frames(int64_t count);
    void StartSession();
    void AnswerWeb(const std::string& url, const std::string& body);
    void EndSession(bool kill);

    // Input through the real path.
    std::optional<Vec2> ButtonPoint(const std::string& name, std::string& error);
    std::optional<Vec2> ColliderPoint(const std::string& name, std::string& error);
    std::optional<Vec2> TargetPoint(const std::string& name, std::string& error);
    // The centre of any active canvas element, or of a collider as the camera sees it.
    std::optional<Vec2> ElementPoint(const std::string& name, std::string& error);
    // Presses on `name`, moves it until its centre lies on `target` and lets go (unless
    // `held`: the finger stays down until `release`); false (with the reason) when it vanished
    // on the way.
    bool DropOnto(const std::string& name, Vec2 from, Vec2 target, int64_t steps, bool held,
                  std::string& error);
    Vec2 ReferenceToScreen(Vec2 reference);
    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    void Gesture(Vec2 from, Vec2 delta, int64_t steps);

    SessionOptions options_;
    SceneSetup setup_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<GameSession> session_;
    Screenshotter screenshotter_;
    FrameHook frameHook_;
    std::optional<std::string> stopped_;  // why the frame hook ended the run
    std::filesystem::path scriptFolder_;
    std::vector<std::pair<std::string, std::string>> webAnswers_;  // URL, body: kept over restarts
    FrameStats stats_;
    std::optional<std::string> statsError_;  // the CSV file asked for cannot be written
};

}  // namespace mb
