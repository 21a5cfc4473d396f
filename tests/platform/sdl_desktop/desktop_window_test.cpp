// The desktop front end in a real window on a private X server: clicks made through the window
// system reach the game at the right pixel, a resize reaches the Screen module, a hidden window
// loses focus and idles, a window without focus stands still and looks paused, and closing the
// window quits the session (which saves) with exit 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include "app/showcase_scene.h"
#include "platform/engine/canvas.h"
#include "platform/engine/input.h"
#include "platform/engine/rest_rate.h"
#include "platform/engine/screen.h"
#include "platform/runner/game_session.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/desktop_window.h"
#include "platform/store/prefs.h"
#include "platform/store/settings_store.h"
#include "x_session.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// A scene that reports what the game saw: every press and screen size as a line in a plain file
// (readable while the game runs), and the press count and a quit mark in the settings store.
class Probe : public Component {
  public:
    explicit Probe(fs::path log) : log_(std::move(log)) {}

    void Update() override {
        Engine& e = GetEngine();
        const Screen& screen = e.Module<Screen>();
        if (screen.width != width_ || screen.height != height_) {
            width_ = screen.width;
            height_ = screen.height;
            Write("size " + std::to_string(width_) + " " + std::to_string(height_));
        }
        Input& input = e.Module<Input>();
        if (input.PointerDown()) {
            Vec2 p = input.PointerDownPosition();
            std::ostringstream line;
            line << "down " << p.x << " " << p.y;
            Write(line.str());
            auto& prefs = e.Module<Prefs>();
            prefs.SetInt("Probe_Presses", prefs.GetInt("Probe_Presses") + 1);
            prefs.Save();
        }
    }

    void OnApplicationFocus(bool hasFocus) override { Write(hasFocus ? "focus 1" : "focus 0"); }

    void OnApplicationQuit() override {
        auto& prefs = GetEngine().Module<Prefs>();
        prefs.SetInt("Probe_Quit", 1);
        prefs.Save();
    }

  private:
    void Write(const std::string& line) { std::ofstream(log_, std::ios::app) << line << "\n"; }
    fs::path log_;
    int width_ = 0, height_ = 0;
};

bool Contains(const fs::path& file, const std::string& line) {
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempDir {
    fs::path path;
    TempDir() {
        static std::atomic<int> serial{0};
        path = fs::temp_directory_path() /
               ("mb-desktop-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

class DesktopRun : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!xtest::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (./dev installs it)";
        ASSERT_TRUE(xtest::OnPath("xdotool")) << "xdotool is not installed (./dev installs it)";
        std::string error;
        ASSERT_TRUE(xvfb.Start("600x1000x24", error)) << error;
    }

    std::map<std::string, std::string> Env() const {
        return {{"DISPLAY", xvfb.Display()}, {"SDL_AUDIODRIVER", "dummy"}};
    }

    // The game in a window, in a forked copy of this process, starting in one scene that
    // `build` makes; its save goes to `data`.
    xtest::Child StartGame(const std::string& scene, SceneBuilder build) const {
        return xtest::Child::Fork(Env(), [dir = data.path, scene, build] {
            SessionOptions options;
            options.dataDir = dir;
            options.firstScene = scene;
            SceneSetup setup = [scene, build](Engine& e) { e.RegisterScene(scene, 0, build); };
            return RunDesktop(options, setup, 540, 960);
        });
    }

    xtest::Xvfb xvfb;
    TempDir data;
};

TEST_F(DesktopRun, ClicksResizeAndCloseReachTheGame) {
    const fs::path log = data.path / "probe.log";
    xtest::Child game =
        StartGame("Probe", [log](Scene& s) { s.CreateObject("probe").AddComponent<Probe>(log); });
    ASSERT_TRUE(game.Started());

    // The game's first frame has run once the probe reports the screen.
    ASSERT_TRUE(xtest::WaitFor(20, [&] { return Contains(log, "size 540 960"); })) << Slurp(log);
    auto window = xtest::FindWindow(xvfb.Display(), "Meadowby", 10);
    ASSERT_TRUE(window) << "no window titled Meadowby appeared";

    // Window pixel (100, 200) from the top-left is (100.5, 759.5) from the bottom-left.
    ASSERT_TRUE(xtest::Click(xvfb.Display(), *window, 100, 200));
    EXPECT_TRUE(xtest::WaitFor(10, [&] { return Contains(log, "down 100.5 759.5"); }))
        << Slurp(log);

    ASSERT_TRUE(xtest::ResizeWindow(xvfb.Display(), *window, 300, 400));
    ASSERT_TRUE(xtest::WaitFor(10, [&] { return Contains(log, "size 300 400"); })) << Slurp(log);
    ASSERT_TRUE(xtest::Click(xvfb.Display(), *window, 10, 20));
    EXPECT_TRUE(xtest::WaitFor(10, [&] { return Contains(log, "down 10.5 379.5"); })) << Slurp(log);

    // A hidden window tells the game it lost focus and sleeps instead of drawing.
    ASSERT_TRUE(xtest::ShowWindow(xvfb.Display(), *window, false));
    ASSERT_TRUE(xtest::WaitFor(10, [&] { return Contains(log, "focus 0"); })) << Slurp(log);
    double cpuBefore = xtest::CpuSeconds(game.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LT(xtest::CpuSeconds(game.Pid()) - cpuBefore, 0.1) << "busy while hidden";
    ASSERT_TRUE(xtest::ShowWindow(xvfb.Display(), *window, true));
    ASSERT_TRUE(xtest::WaitFor(10, [&] { return Contains(log, "focus 1"); })) << Slurp(log);

    std::string error;
    ASSERT_TRUE(xtest::RequestClose(xvfb.Display(), *window, error)) << error;
    std::string how;
    std::optional<int> code = game.Wait(20, &how);
    ASSERT_TRUE(code) << how;
    EXPECT_EQ(*code, 0);

    auto store = SettingsStore::Open(data.path / "settings.db");
    EXPECT_EQ(store->GetInt("Probe_Presses"), 2);
    EXPECT_EQ(store->GetInt("Probe_Quit"), 1) << "closing the window did not run the quit";
}

// A white screen that counts its frames into a file (rewritten every frame) and logs its focus.
class FrameCounter : public Component {
  public:
    explicit FrameCounter(fs::path dir) : dir_(std::move(dir)) {}
    void Update() override { std::ofstream(dir_ / "frames") << ++frames_; }
    void OnApplicationFocus(bool hasFocus) override {
        std::ofstream(dir_ / "focus.log", std::ios::app)
            << (hasFocus ? "focus 1" : "focus 0") << "\n";
    }

  private:
    fs::path dir_;
    int frames_ = 0;
};

// The count so far; -1 when there is none yet. The game rewrites the file every frame, so a read
// that meets it half written is made again.
int FramesCounted(const fs::path& dir) {
    int n = -1;
    xtest::WaitFor(0.5, [&] {
        n = -1;
        std::ifstream(dir / "frames") >> n;
        return n >= 0;
    });
    return n;
}

// The window loses the keyboard focus to another window: the game stands still (no frame runs)
// and shows its last frame dimmed; the focus coming back lets it go on.
TEST_F(DesktopRun, WithoutFocusTheGameStandsStillAndLooksPaused) {
    const fs::path other = fs::read_symlink("/proc/self/exe").parent_path() / "bare_sdl_window";
    ASSERT_TRUE(fs::exists(other)) << other << " is not built";
    const fs::path dir = data.path;
    xtest::Child game = StartGame("Counter", [dir](Scene& s) {
        GameObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& white = canvas.CreateChild("White");
        white.AddComponent<RectTransform>().Stretch();
        white.AddComponent<Image>();
        canvas.AddComponent<FrameCounter>(dir);
    });
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(xtest::WaitFor(20, [&] { return FramesCounted(dir) > 10; }));
    auto window = xtest::FindWindow(xvfb.Display(), "Meadowby", 10);
    ASSERT_TRUE(window);
    std::string error;
    auto middle = [&] {
        const std::vector<uint32_t> p =
            xtest::Capture(xvfb.Display(), *window, 270, 700, 1, 1, error);
        return p.empty() ? -1 : static_cast<int>(p[0] & 0xFF);  // blue, 0..255
    };
    const int bright = middle();
    ASSERT_GT(bright, 200) << error;

    const fs::path otherLog = data.path / "other.log";
    xtest::Child thief = xtest::Child::Spawn({other.string()}, Env(), otherLog);
    auto otherWindow = xtest::FindWindow(xvfb.Display(), "bare", 10);
    ASSERT_TRUE(otherWindow);
    // Out of the way, so what the capture reads is the game's own window.
    ASSERT_TRUE(xtest::ResizeWindow(xvfb.Display(), *otherWindow, 20, 20));
    const auto focus = [&](unsigned long w) {
        return xtest::Run({"xdotool", "windowfocus", "--sync", std::to_string(w)}, Env(), 10)
                   .exitCode == 0;
    };
    ASSERT_TRUE(focus(*otherWindow));
    ASSERT_TRUE(xtest::WaitFor(10, [&] { return Contains(dir / "focus.log", "focus 0"); }));
    const int still = FramesCounted(dir);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(FramesCounted(dir), still) << "game frames ran without focus";
    EXPECT_TRUE(xtest::WaitFor(5, [&] { return middle() >= 0 && middle() < bright * 2 / 3; }))
        << "not dimmed: " << middle();

    ASSERT_TRUE(focus(*window));
    ASSERT_TRUE(xtest::WaitFor(10, [&] { return Contains(dir / "focus.log", "focus 1"); }));
    EXPECT_TRUE(xtest::WaitFor(5, [&] { return FramesCounted(dir) > still + 10; }));
    EXPECT_TRUE(xtest::WaitFor(5, [&] { return middle() > 200; }));

    thief.Kill();
    ASSERT_TRUE(xtest::RequestClose(xvfb.Display(), *window, error)) << error;
    std::optional<int> code = game.Wait(20);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0);
}

// Left alone, a scene that holds a RestRate runs at that rate; a click brings the full rate back
// at once, and it falls again only after the player has been away for a while.
TEST_F(DesktopRun, LeftAloneTheGameRunsAtItsRestRate) {
    const fs::path dir = data.path;
    xtest::Child game = StartGame("Calm", [dir](Scene& s) {
        GameObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<FrameCounter>(dir);
        canvas.AddComponent<RestRate>(10.0f);
    });
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(xtest::WaitFor(20, [&] { return FramesCounted(dir) > 0; }));
    auto window = xtest::FindWindow(xvfb.Display(), "Meadowby", 10);
    ASSERT_TRUE(window);
    const auto framesIn = [&](double seconds) {
        const int before = FramesCounted(dir);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return FramesCounted(dir) - before;
    };

    std::this_thread::sleep_for(std::chrono::duration<double>(RestRate::REST_AFTER + 0.5));
    const int resting = framesIn(2);
    EXPECT_GE(resting, 10) << "the rest rate is a rate, not a stop";
    EXPECT_LE(resting, 30) << "still at the full rate while left alone";

    ASSERT_TRUE(xtest::Click(xvfb.Display(), *window, 100, 200));
    EXPECT_GE(framesIn(1), 25) << "a click did not bring the full rate back";

    std::string error;
    ASSERT_TRUE(xtest::RequestClose(xvfb.Display(), *window, error)) << error;
    std::optional<int> code = game.Wait(20);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0);
}

// The meadowby program (built next to this test) as `./dev play` runs it, on the showcase scene.
fs::path GameBinary() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "meadowby";
}

// Where a canvas element of the showcase lies in a 540 x 960 window (top-left origin), worked
// out by building the scene headless at that size.
struct ShowcasePoints {
    int buttonX = 0, buttonY = 0;
    int statusX = 0, statusY = 0;
};
ShowcasePoints LocateShowcase() {
    Engine engine;
    engine.Module<Screen>().SetSize(540, 960);
    RegisterShowcaseScene(engine);
    engine.LoadSceneNow(SHOWCASE_SCENE);
    engine.RunFrame(1.0f / 60);
    auto at = [&](const char* name) {
        GameObject* o = engine.Find(name);
        RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
        Vec2 p = rt ? ScreenPointOf(*rt) : Vec2{-1, -1};
        return std::pair{static_cast<int>(p.x), static_cast<int>(960 - p.y)};
    };
    ShowcasePoints s;
    std::tie(s.buttonX, s.buttonY) = at(SHOWCASE_BUTTON);
    std::tie(s.statusX, s.statusY) = at(SHOWCASE_STATUS);
    return s;
}

TEST_F(DesktopRun, GameWindowAnswersAClickAndClosesCleanly) {
    const fs::path game = GameBinary();
    ASSERT_TRUE(fs::exists(game)) << game << " is not built";
    const ShowcasePoints points = LocateShowcase();
    ASSERT_GT(points.buttonX, 0);
    ASSERT_GT(points.statusX, 0);

    // Drawn in memory, and the game shows those pixels without a GL driver of its own: under the
    // sanitizers the game's exit is then checked for leaks with one exception, SDL 2's D-Bus
    // connection, which SDL never shuts down (GL drivers leak too, but from unloaded code no
    // suppression can name).
    auto env = Env();
    env["SDL_RENDER_DRIVER"] = "software";
    const fs::path suppressions = data.path / "lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    const char* lsan = std::getenv("LSAN_OPTIONS");
    env["LSAN_OPTIONS"] =
        (lsan && *lsan ? std::string(lsan) + ":" : "") + "suppressions=" + suppressions.string();

    const fs::path output = data.path / "game.log";
    xtest::Child child = xtest::Child::Spawn({game.string(), "--size", "540x960", "--data-dir",
                                              data.path.string(), "--scene", SHOWCASE_SCENE},
                                             env, output);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(xtest::WaitFor(20, [&] {
        return Slurp(output).find("first frame presented") != std::string::npos;
    })) << Slurp(output);
    auto window = xtest::FindWindow(xvfb.Display(), "Meadowby", 10);
    ASSERT_TRUE(window) << "no window titled Meadowby appeared\n" << Slurp(output);
    const std::string maps = Slurp(fs::path("/proc") / std::to_string(child.Pid()) / "maps");
    EXPECT_EQ(maps.find("libGLX_mesa"), std::string::npos) << "a GL driver shows the pixels";

    // The status line under the buttons: what it shows changes when the button is pressed.
    std::string error;
    auto status = [&] {
        return xtest::Capture(xvfb.Display(), *window, points.statusX - 100, points.statusY - 10,
                              200, 20, error);
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::vector<uint32_t> before = status();
    ASSERT_FALSE(before.empty()) << error;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(status(), before) << "the status line changes by itself; it cannot show the click";

    ASSERT_TRUE(xtest::Click(xvfb.Display(), *window, points.buttonX, points.buttonY));
    EXPECT_TRUE(xtest::WaitFor(10, [&] { return status() != before; }))
        << "the window did not react to a click on " << SHOWCASE_BUTTON;

    ASSERT_TRUE(xtest::RequestClose(xvfb.Display(), *window, error)) << error;
    std::string how;
    std::optional<int> code = child.Wait(20, &how);
    ASSERT_TRUE(code) << how << "\n" << Slurp(output);
    EXPECT_EQ(*code, 0) << Slurp(output);
    // What the game left behind is a sound store, not a half-written one.
    auto store = SettingsStore::Open(data.path / "settings.db");
    EXPECT_FALSE(store->MovedAsidePath()) << *store->MovedAsidePath();
}

TEST(GlOnTheCpu, IsKnownByTheNameTheDriverGives) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-9-amd64)", false},
        {"", false},
    };
    for (const auto& [name, cpu] : cases) EXPECT_EQ(GlDrawsOnTheCpu(name), cpu) << name;
}

// Xvfb has no GPU: its GL is one of Mesa's CPU rasterizers, or none at all.
TEST_F(DesktopRun, WhereGlDrawsOnTheCpuTheGameDrawsItsOwnPixels) {
    const fs::path game = GameBinary();
    ASSERT_TRUE(fs::exists(game)) << game << " is not built";
    const fs::path output = data.path / "game.log";
    xtest::Child child = xtest::Child::Spawn({game.string(), "--size", "540x960", "--data-dir",
                                              data.path.string(), "--scene", SHOWCASE_SCENE},
                                             Env(), output);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(xtest::WaitFor(20, [&] {
        return Slurp(output).find("first frame presented") != std::string::npos;
    })) << Slurp(output);
    EXPECT_NE(Slurp(output).find("; software, 540x960)"), std::string::npos) << Slurp(output);
}

}  // namespace
}  // namespace mb
