// A play script shown in a window plays the same game as headless: the meadowby program runs one
// main-scene script both ways, and both print the same query lines and leave the same store. The
// window is real (a private X server), every frame is presented in it, and closing it stops the
// script with exit 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/main_prefs.h"
#include "platform/store/settings_store.h"
#include "x_session.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

const fs::path PARITY_SCRIPT =
    fs::path(MEADOWBY_SOURCE_DIR) / "tests" / "scenarios" / "parity" / "main_scene.play";
// Both runs start at this moment, so the saved date parts can be compared too.
constexpr const char* START = "2026-05-04 10:00:00";

fs::path GameBinary() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "meadowby";
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ScriptParity : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!xtest::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (./dev installs it)";
        ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary() << " is not built";
        dir = fs::temp_directory_path() / ("mb-parity-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string error;
        ASSERT_TRUE(xvfb.Start("600x1000x24", error)) << error;
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    // As the window tests run the game: drawn in memory, so no GL driver is loaded (under the
    // sanitizers its leaks come from unloaded code that no suppression can name), and SDL 2's
    // D-Bus connection, which SDL never shuts down, excused from the leak check.
    std::map<std::string, std::string> Env() const {
        const fs::path suppressions = dir / "lsan.supp";
        std::ofstream(suppressions) << "leak:libdbus-1.so\n";
        const char* lsan = std::getenv("LSAN_OPTIONS");
        return {{"DISPLAY", xvfb.Display()},
                {"SDL_AUDIODRIVER", "dummy"},
                {"SDL_RENDER_DRIVER", "software"},
                {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
                {"MEADOWBY_QUIET_LOG", "1"},
                {"LSAN_OPTIONS", (lsan && *lsan ? std::string(lsan) + ":" : "") +
                                     "suppressions=" + suppressions.string()}};
    }

    // Runs the game with `args`; stdout is the result's output, stderr goes to `errors`.
    xtest::CommandResult Game(std::vector<std::string> args, const fs::path& errors) const {
        std::vector<std::string> argv = {"sh", "-c", "exec \"$@\" 2>\"$0\"", errors.string(),
                                         GameBinary().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return xtest::Run(argv, Env(), 100);
    }

    xtest::Xvfb xvfb;
    fs::path dir;
};

TEST_F(ScriptParity, WindowAndHeadlessRunsPrintAndStoreTheSame) {
    struct Run {
        const char* name;
        bool window;
        xtest::CommandResult result;
    };
    Run runs[] = {{"headless", false, {}}, {"window", true, {}}};
    for (Run& run : runs) {
        const fs::path data = dir / run.name;
        std::vector<std::string> args = {
            "--script", PARITY_SCRIPT.string(), "--data-dir", data.string(), "--now", START};
        if (!run.window) args.insert(args.begin(), "--headless");
        const fs::path errors = dir / (std::string(run.name) + ".err");
        run.result = Game(args, errors);
        EXPECT_EQ(run.result.exitCode, 0) << run.name << ":\n" << Slurp(errors);
    }
    const std::string& headless = runs[0].result.output;
    ASSERT_NE(headless.find("pref Coins = "), std::string::npos) << headless;
    EXPECT_EQ(runs[1].result.output, headless);

    // What the script queried, from the files each run left: present in both, and equal.
    const std::string_view keys[] = {
        MainPrefs::PREF_COINS,         MainPrefs::PREF_LEVEL,        MainPrefs::PREF_XP,
        MainPrefs::PREF_WATER_PERCENT, MainPrefs::PREF_FOOD_PERCENT, MainPrefs::PREF_FUN_PERCENT,
        MainPrefs::PREF_SLEEP_PERCENT, MainPrefs::PREF_IS_SLEEPING,  MainPrefs::PREF_WATER_COUNT,
        MainPrefs::PREF_FOOD_COUNT,    MainPrefs::PREF_COW_NAME,     MainPrefs::PREF_TIME_SEC,
        MainPrefs::PREF_TIME_MIN,      MainPrefs::PREF_TIME_HOUR,
    };
    auto headlessStore = SettingsStore::Open(dir / "headless" / "settings.db");
    auto windowStore = SettingsStore::Open(dir / "window" / "settings.db");
    for (std::string_view key : keys) {
        std::optional<std::string> expected = headlessStore->ValueText(key);
        EXPECT_TRUE(expected) << key << " missing from the headless store";
        EXPECT_EQ(windowStore->ValueText(key), expected) << key;
    }
}

TEST_F(ScriptParity, TheWindowShowsTheRunAndClosingItStopsTheScript) {
    ASSERT_TRUE(xtest::OnPath("xdotool")) << "xdotool is not installed (./dev installs it)";
    const fs::path script = dir / "long.play";
    // Six million frames: minutes even if nothing were drawn, far more than the test waits.
    std::ofstream(script) << "frames 1\nwait 100000\npref Coins\n";
    const fs::path output = dir / "game.log";
    xtest::Child game = xtest::Child::Spawn(
        {GameBinary().string(), "--script", script.string(), "--data-dir", (dir / "data").string()},
        Env(), output);
    ASSERT_TRUE(game.Started());
    auto window = xtest::FindWindow(xvfb.Display(), "Meadowby", 20);
    ASSERT_TRUE(window) << "no window titled Meadowby appeared\n" << Slurp(output);

    // The farmyard is on screen, not an empty window: a strip across it has many colours.
    std::string error;
    size_t colours = 0;
    EXPECT_TRUE(xtest::WaitFor(20,
                               [&] {
                                   std::vector<uint32_t> strip = xtest::Capture(
                                       xvfb.Display(), *window, 0, 300, 540, 8, error);
                                   colours = std::set<uint32_t>(strip.begin(), strip.end()).size();
                                   return colours >= 8;
                               }))
        << "the window shows no frame of the game: " << colours << " colours " << error;

    ASSERT_TRUE(xtest::RequestClose(xvfb.Display(), *window, error)) << error;
    std::string how;
    std::optional<int> code = game.Wait(30, &how);
    ASSERT_TRUE(code) << how << "\n" << Slurp(output);
    const std::string log = Slurp(output);
    EXPECT_EQ(*code, 2) << log;
    EXPECT_NE(log.find("the window was closed"), std::string::npos) << log;
    EXPECT_EQ(log.find("pref Coins ="), std::string::npos) << "the script ran on after the close";
}

}  // namespace
}  // namespace mb
