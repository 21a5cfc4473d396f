// A private X display for window tests: an Xvfb server on a display number it picks itself,
// child processes run against it with a deadline, and the window system's own ways of clicking
// (xdotool, through XTEST) and closing a window (WM_DELETE_WINDOW, as a window manager sends it).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mb::xtest {

// Whether `name` is an executable on PATH.
bool OnPath(const std::string& name);

class Xvfb {
  public:
    ~Xvfb();
    // Starts `Xvfb :N -screen 0 <screen>` with a free N; false with a reason after 10 s.
    bool Start(const std::string& screen, std::string& error);
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// A process started by the test, killed and reaped when this goes away if still running.
class Child {
  public:
    Child() = default;
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() { Kill(); }
    Child(Child&& o) noexcept : pid_(o.pid_) { o.pid_ = -1; }
    Child& operator=(Child&&) = delete;

    // Starts argv[0] from PATH (or a path) with these variables added to the environment;
    // stdout and stderr go to `output` (appended) or are dropped when it is empty.
    static Child Spawn(const std::vector<std::string>& argv,
                       const std::map<std::string, std::string>& env,
                       const std::filesystem::path& output = {});
    // Runs `body` in a forked copy of this process; its return value is the exit code.
    static Child Fork(const std::map<std::string, std::string>& env,
                      const std::function<int()>& body);

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // The exit code, or nullopt if it did not exit (normally) within the timeout.
    std::optional<int> Wait(double timeoutSeconds, std::string* how = nullptr);
    void Kill();

  private:
    pid_t pid_ = -1;
};

struct CommandResult {
    int exitCode = -1;  // -1: did not finish in time or died of a signal
    std::string output;
};
CommandResult Run(const std::vector<std::string>& argv,
                  const std::map<std::string, std::string>& env, double timeoutSeconds);

// Polls until `ready` holds or the timeout passes; returns the last answer.
bool WaitFor(double timeoutSeconds, const std::function<bool()>& ready);

// The first mapped window with exactly this title, waiting up to the timeout.
std::optional<unsigned long> FindWindow(const std::string& display, const std::string& title,
                                        double timeoutSeconds);
// A left click at window-relative (x, y).
bool Click(const std::string& display, unsigned long window, int x, int y);
bool ResizeWindow(const std::string& display, unsigned long window, int width, int height);
// Unmaps the window, or maps it and gives it the keyboard focus (what a window manager does on
// the way back from another workspace).
bool ShowWindow(const std::string& display, unsigned long window, bool shown);
// CPU seconds (user + system) the process has used so far.
double CpuSeconds(pid_t pid);
// Asks the window to close, as a window manager's close button does.
bool RequestClose(const std::string& display, unsigned long window, std::string& error);
// The window's pixels in a rectangle (window-relative, top-left origin) as 0xRRGGBB values, row
// by row; empty with `error` set when they cannot be read.
std::vector<uint32_t> Capture(const std::string& display, unsigned long window, int x, int y,
                              int width, int height, std::string& error);

}  // namespace mb::xtest
