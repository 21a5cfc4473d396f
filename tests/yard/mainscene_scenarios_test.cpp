// The main scene's play scripts through the real driver, run against the main scene itself (the
// game's own scene list runs them too, through the meadowby binary).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runner/driver.h"
#include "yard/main_scene.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

TEST(MainSceneScenarios, EveryMainScenePlayScriptPasses) {
    const fs::path folder = fs::path(MEADOWBY_SOURCE_DIR) / "tests" / "scenarios";
    int count = 0;
    for (auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".play" || name.rfind("mainscene_", 0) != 0) continue;
        ++count;
        const fs::path dir = fs::temp_directory_path() /
                             ("meadowby-mainscene-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        SessionOptions options;
        options.dataDir = dir;
        options.wallClock = *DateTime::FromParts(2026, 5, 4, 10, 0, 0);
        std::ostringstream out, err;
        PlayDriver driver(options, RegisterMainScene, out, err);
        EXPECT_EQ(driver.Run(ParsePlayScript(text.str())), 0) << name << ": " << err.str();
        fs::remove_all(dir);
    }
    EXPECT_GE(count, 3);
}

}  // namespace
}  // namespace mb
