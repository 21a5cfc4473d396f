#include "platform/runner/game_main.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/runner/driver.h"

namespace mb {

namespace {

// A fresh data folder for one script run, removed when the run ends.
class TemporaryDir {
  public:
    TemporaryDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "meadowby-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Script runs start at a fixed moment so they are repeatable; with a kept data folder they
// start at the machine's time, so stored dates stay in the past.
DateTime ScriptStart(const CommandLine& line) {
    if (line.now) return *line.now;
    if (line.dataDir.empty()) return *DateTime::FromParts(2026, 5, 4, 10, 0, 0);
    return SystemClock().Now();
}

// A script runs headless or, without --headless, in a window; either way on the headless
// session services, so both runs of one script play the same game.
int RunScript(const CommandLine& line, const SceneSetup& setup, const Frontend& frontend) {
    std::error_code ec;
    if (std::filesystem::is_directory(line.script, ec)) {
        std::cerr << "meadowby: cannot read script " << line.script << ": it is a folder\n";
        return 2;
    }
    std::ifstream file(line.script);
    std::stringstream text;
    if (file) text << file.rdbuf();
    if (!file || file.bad()) {
        std::cerr << "meadowby: cannot read script " << line.script << ": "
                  << std::generic_category().message(errno) << "\n";
        return 2;
    }
    // A fresh data folder only when none was given; it goes when the run ends.
    std::optional<TemporaryDir> temp;
    if (line.dataDir.empty()) temp.emplace();
    SessionOptions options;
    options.headless = true;
    options.dataDir = temp ? temp->Path() : line.dataDir;
    options.wallClock = ScriptStart(line);
    options.store = line.store;
    options.configFile = line.configFile;
    options.firstScene = line.scene;
    options.stats = line.stats;
    if (options.dataDir.empty()) {
        std::cerr << "meadowby: cannot make a temporary data folder\n";
        return 2;
    }
    ParsedScript script = ParsePlayScript(text.str());
    script.folder = std::filesystem::path(line.script).parent_path();
    if (!line.headless) {
        if (!frontend.runScript) {
            std::cerr << "meadowby: this build has no window; use --headless\n";
            return 2;
        }
        return frontend.runScript(options, setup, script, line.width, line.height,
                                  frontend.screenshot);
    }
    PlayDriver driver(options, setup, std::cout, std::cerr);
    driver.SetScreenshotter(frontend.screenshot);
    return driver.Run(script);
}

}  // namespace

int RunGame(const CommandLine& line, const SceneSetup& setup, const Frontend& frontend) {
    if (!line.script.empty()) return RunScript(line, setup, frontend);
    SessionOptions options;
    options.headless = false;
    options.dataDir = line.dataDir.empty() ? DefaultDataDir() : line.dataDir;
    options.store = line.store;
    options.configFile = line.configFile;
    options.firstScene = line.scene;
    options.stats = line.stats;
    return frontend.runWindow(options, setup, line.width, line.height);
}

}  // namespace mb
