/*
 * Runs helper processes under deadlines and drives windows on a private X server. The children are
 * forked here, set up by PrepareChild, and then either become another program through Exec or run
 * a given body, while a Child or Xvfb object in the parent keeps the pid and reaps it. Run adds a
 * pipe for the output, and finding, clicking, resizing and showing windows are xdotool commands
 * passed through it. Capture and RequestClose open their own X connection through a libX11 loaded
 * at run time.
 */
#include "x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace mb::xtest {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The steady clock is not moved by changes to the system time, so a deadline neither fires early
// nor stretches.
SteadyClock::time_point Deadline(double seconds) {
    return SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                    std::chrono::duration<double>(seconds));
}

// In a freshly forked child: die with the test, take the variables, send output where asked.
void PrepareChild(const std::map<std::string, std::string>& env, const char* output) {
    // The setting survives execvp, so a test that crashes leaves no server or game process behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    unsetenv("MEADOWBY_QUIET_LOG");  // the tests read the child's log
    // Applied after the unsetenv above, so a caller can still set that variable on purpose.
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    // Reading standard input gives end of file at once instead of waiting on the test's terminal.
    int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    // Three cases: null keeps the test's own stdout and stderr, an empty string discards both, and
    // a path appends both to that file.
    if (output) {
        int out = *output ? open(output, O_WRONLY | O_CREAT | O_APPEND, 0644)
                          : open("/dev/null", O_WRONLY);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
    }
}

[[noreturn]] void Exec(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // execvp returns only on failure. 127 is the shell's code for a command not found, and _exit
    // skips the exit handlers copied from the test process.
    _exit(127);
}

}  // namespace

bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    // Without a PATH two system directories are searched. Empty entries, which a shell takes as
    // the current directory, are skipped below.
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

bool WaitFor(double timeoutSeconds, const std::function<bool()>& ready) {
    auto end = Deadline(timeoutSeconds);
    while (true) {
        // Asked before the clock is checked, so even a timeout of 0 gets one answer, and a
        // condition that comes true during the last sleep still counts.
        if (ready()) return true;
        if (SteadyClock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// --- Xvfb ---

Xvfb::~Xvfb() {
    // pid_ is -1 until a fork has succeeded, and kill with -1 would signal every process the user
    // may signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        Child stopping(pid_);  // reaps, killing outright if it lingers
        stopping.Wait(3);
    }
}

bool Xvfb::Start(const std::string& screen, std::string& error) {
    // pipe() leaves both ends open across exec, which is how the server inherits fds[1] and can
    // write its display number there.
    int fds[2];
    if (pipe(fds) != 0) {
        error = "pipe failed";
        return false;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        PrepareChild({}, "");
        // -displayfd: the server picks a free display number and writes it once it listens.
        Exec({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten",
              "tcp", "-noreset"});
    }
    // With the parent's copy closed, a server that dies early makes read return 0; otherwise the
    // loop would wait out the full 10 s.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        error = "fork failed";
        return false;
    }
    // Stored before the display is known, so the destructor also stops a server that never
    // reported one.
    pid_ = pid;
    std::string number;
    auto end = Deadline(10);
    // The number may arrive in pieces, and only the newline shows it is whole: "1" could be the
    // start of "12".
    while (number.find('\n') == std::string::npos && SteadyClock::now() < end) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[32];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) {
        error = "Xvfb did not report a display within 10 s";
        return false;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
}

// --- Child ---

Child Child::Spawn(const std::vector<std::string>& argv,
                   const std::map<std::string, std::string>& env,
                   const std::filesystem::path& output) {
    std::string out = output.string();
    pid_t pid = fork();
    if (pid == 0) {
        // c_str() is never null, so an empty path arrives as "" and discards the output instead of
        // keeping the test's.
        PrepareChild(env, out.c_str());
        Exec(argv);
    }
    // A failed fork gives -1: Started() is then false, and Wait and Kill do nothing.
    return Child(pid);
}

Child Child::Fork(const std::map<std::string, std::string>& env, const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        PrepareChild(env, nullptr);
        // _exit: the copy of the test framework must not run its own exit handlers.
        _exit(body());
    }
    return Child(pid);
}

// Whichever way this returns, pid_ no longer names a child, so the destructor has nothing left to
// do and a second call gives nullopt. `how` is written only for a timeout or a signal.
std::optional<int> Child::Wait(double timeoutSeconds, std::string* how) {
    if (pid_ <= 0) return std::nullopt;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child runs, so the deadline stays in force.
    bool done = WaitFor(timeoutSeconds, [&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!done) {
        if (how) *how = "still running after " + std::to_string(timeoutSeconds) + " s";
        Kill();
        return std::nullopt;
    }
    // Once reaped, the number may be reused, and a later Kill could hit an unrelated process.
    pid_ = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (how) *how = std::string("killed by signal ") + strsignal(WTERMSIG(status));
    return std::nullopt;
}

void Child::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // SIGKILL cannot be caught, so this wait without a deadline is expected to be short.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

CommandResult Run(const std::vector<std::string>& argv,
                  const std::map<std::string, std::string>& env, double timeoutSeconds) {
    CommandResult result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        PrepareChild(env, "");
        // PrepareChild has already sent both streams to /dev/null; only stdout is turned back to
        // the pipe, so error messages do not mix with the output callers parse.
        dup2(fds[1], 1);
        Exec(argv);
    }
    close(fds[1]);
    Child child(pid);
    auto end = Deadline(timeoutSeconds);
    // Reading while the command runs keeps a full pipe from blocking it. The loop ends at end of
    // file or at the deadline.
    while (pid > 0 && SteadyClock::now() < end) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buf[512];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        result.output.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    // End of file does not prove the process has exited, so Wait gets the time left: with a 10 s
    // limit and 4 s used, 6 s. At 0 it still checks once.
    double left = std::chrono::duration<double>(end - SteadyClock::now()).count();
    result.exitCode = child.Wait(left > 0 ? left : 0).value_or(-1);
    return result;
}

// --- Windows ---

std::optional<unsigned long> FindWindow(const std::string& display, const std::string& title,
                                        double timeoutSeconds) {
    std::optional<unsigned long> found;
    WaitFor(timeoutSeconds, [&] {
        // xdotool matches the name as a regular expression; the anchors keep a longer title that
        // merely contains this one from matching.
        CommandResult r = Run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"},
                              {{"DISPLAY", display}}, 5);
        if (r.exitCode != 0 || r.output.empty()) return false;
        // xdotool prints one id per line and stoul stops at the first newline, so
        // "4194305\n6291457\n" gives 4194305.
        found = std::stoul(r.output);
        return true;
    });
    return found;
}

bool Click(const std::string& display, unsigned long window, int x, int y) {
    std::string w = std::to_string(window);
    return Run({"xdotool", "mousemove", "--sync", "--window", w, std::to_string(x),
                std::to_string(y), "click", "1"},
               {{"DISPLAY", display}}, 10)
               .exitCode == 0;
}

bool ResizeWindow(const std::string& display, unsigned long window, int width, int height) {
    return Run({"xdotool", "windowsize", std::to_string(window), std::to_string(width),
                std::to_string(height)},
               {{"DISPLAY", display}}, 10)
               .exitCode == 0;
}

bool ShowWindow(const std::string& display, unsigned long window, bool shown) {
    std::string w = std::to_string(window);
    std::vector<std::string> argv = {"xdotool", "windowunmap", w};
    // X refuses the focus to a window that is not viewable, so the mapping is waited for before
    // windowfocus runs.
    if (shown) argv = {"xdotool", "windowmap", "--sync", w, "windowfocus", "--sync", w};
    return Run(argv, {{"DISPLAY", display}}, 10).exitCode == 0;
}

double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // Fields after the command name (which may hold spaces) start at its closing parenthesis.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // Skips ") ", so the first field read is number 3 of the stat line, where the count below
    // starts. Fields 14 and 15 are user and system time in clock ticks: 150 and 50 at 100 ticks a
    // second give 2 s.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);
        if (i == 15) break;
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

namespace {

// libX11 loaded at run time, so the test needs no link change; SDL loads it anyway.
struct Xlib {
    // Static because an X error handler receives no user pointer. Callers set it to 0 before the
    // request they want to judge.
    static inline int lastError = 0;

    void* lib = nullptr;
    Display* (*open)(const char*) = nullptr;
    Atom (*intern)(Display*, const char*, Bool) = nullptr;
    Status (*send)(Display*, Window, Bool, long, XEvent*) = nullptr;
    XImage* (*getImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long,
                        int) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    int (*close)(Display*) = nullptr;
    XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;

    explicit Xlib(std::string& error) {
        lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            error = dlerror();
            return;
        }
        Bind(open, "XOpenDisplay");
        Bind(intern, "XInternAtom");
        Bind(send, "XSendEvent");
        Bind(getImage, "XGetImage");
        Bind(sync, "XSync");
        Bind(close, "XCloseDisplay");
        Bind(setErrorHandler, "XSetErrorHandler");
        if (!open || !intern || !send || !getImage || !sync || !close || !setErrorHandler) {
            error = "libX11 lacks a function";
            // A null `open` is the one sign of failed loading that Open checks; the reason is
            // already in `error`.
            open = nullptr;
            return;
        }
        // Xlib's own handler ends the process; a vanished window is the test's failure instead.
        setErrorHandler([](Display*, XErrorEvent* e) {
            lastError = e->error_code;
            return 0;
        });
    }
    ~Xlib() {
        if (lib) dlclose(lib);
    }
    template <class F>
    void Bind(F& f, const char* name) {
        // dlsym knows no types, so each member's signature has to match the library function
        // exactly.
        f = reinterpret_cast<F>(dlsym(lib, name));
    }
    Display* Open(const std::string& display, std::string& error) {
        if (!open) return nullptr;
        Display* d = open(display.c_str());
        if (!d) error = "cannot open display " + display;
        return d;
    }
};

}  // namespace

std::vector<uint32_t> Capture(const std::string& display, unsigned long window, int x, int y,
                              int width, int height, std::string& error) {
    std::vector<uint32_t> pixels;
    Xlib x11(error);
    Display* d = x11.Open(display, error);
    if (!d) return pixels;
    Xlib::lastError = 0;
    // XGetImage waits for the server's reply, so lastError is already set when it returns null.
    XImage* image = x11.getImage(d, window, x, y, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) {
        error = "XGetImage failed, X error " + std::to_string(Xlib::lastError);
    } else {
        pixels.reserve(static_cast<size_t>(width) * height);
        // XGetPixel and XDestroyImage are macros that call through the image's own function table,
        // so they need no Bind. The mask keeps the 24 colour bits.
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col)
                pixels.push_back(static_cast<uint32_t>(XGetPixel(image, col, row) & 0xffffff));
        XDestroyImage(image);
    }
    x11.close(d);
    return pixels;
}

bool RequestClose(const std::string& display, unsigned long window, std::string& error) {
    Xlib x11(error);
    Display* d = x11.Open(display, error);
    if (!d) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = x11.intern(d, "WM_PROTOCOLS", False);
    // Format 32 means the data is read as longs, which is why the protocol atom and the time go
    // into data.l.
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(x11.intern(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    Xlib::lastError = 0;
    bool ok = x11.send(d, window, False, NoEventMask, &e) != 0;
    // The result of XSendEvent does not cover errors from the server, such as a vanished window.
    // XSync waits until these have reached the handler, so lastError can be read afterwards.
    x11.sync(d, False);
    x11.close(d);
    if (ok && Xlib::lastError != 0) ok = false;
    if (!ok) error = "XSendEvent failed, X error " + std::to_string(Xlib::lastError);
    return ok;
}

}  // namespace mb::xtest
