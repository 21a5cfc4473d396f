// The command line of the meadowby program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/clock.h"

namespace mb {

inline constexpr const char* USAGE =
    "usage: meadowby [--size WxH] [--data-dir DIR] [--store default|amazon|huawei]\n"
    "                [--config FILE] [--scene NAME]\n"
    "       meadowby [--headless] --script FILE [--data-dir DIR] [--now \"yyyy-MM-dd HH:mm:ss\"]\n"
    "                (without --headless the script plays in a window)\n";

struct CommandLine {
    bool headless = false;
    std::filesystem::path script;
    std::filesystem::path dataDir;  // empty: per-user folder (desktop) or a fresh temporary one
    std::optional<DateTime> now;
    int width = 540;
    int height = 960;
    std::string store;
    std::filesystem::path configFile;
    std::string scene;  // first scene; empty: the game's own
};

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);

}  // namespace mb
