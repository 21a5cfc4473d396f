// The command line of the meadowby program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/clock.h"
#include "platform/runner/frame_stats.h"

namespace mb {

// ParseCommandLine decides what is accepted, so a new option has to be added there, here and in
// HELP.
inline constexpr const char* USAGE =
    "usage: meadowby [--size WxH] [--data-dir DIR] [--store default|amazon|huawei]\n"
    "                [--config FILE] [--scene NAME] [--stats [FILE]]\n"
    "       meadowby [--headless] --script FILE [--data-dir DIR] [--now \"yyyy-MM-dd HH:mm:ss\"]\n"
    "                (without --headless the script plays in a window)\n"
    "       meadowby --help | --version\n";

// The defaults named in this text are literals: 540x960 repeats CommandLine's width and height and
// must change with them.
inline constexpr const char* HELP =
    "Meadowby: look after a cow in a sunny farmyard.\n"
    "\n"
    "  meadowby [options]                          play in a window\n"
    "  meadowby --headless --script FILE [options] run a play script without a window\n"
    "  meadowby --script FILE [options]            the same script, shown in a window\n"
    "\n"
    "  --size WxH          window size in pixels (default 540x960)\n"
    "  --data-dir DIR      where the game keeps its save (default $XDG_DATA_HOME/meadowby,\n"
    "                      else ~/.local/share/meadowby; a script run uses a fresh folder)\n"
    "  --store NAME        the store this build links to: default, amazon or huawei\n"
    "  --config FILE       settings over the shipped assets/config.json\n"
    "  --scene NAME        start in another scene (e.g. Showcase)\n"
    "  --headless          no window and no sound (with --script)\n"
    "  --script FILE       run the play script FILE (exit 0: every expectation held,\n"
    "                      1: an expect failed, 2: a command could not run)\n"
    "  --now \"yyyy-MM-dd HH:mm:ss\"  the wall clock a script starts at\n"
    "  --stats [FILE]      show frame time, draw time, triangles and draws (F3 toggles it in a\n"
    "                      window); with FILE also write each frame's times there as CSV\n"
    "  --help              this text\n"
    "  --version           the version of this build\n";

// The version of this build, e.g. "0.2.0 (e3d71bb)".
const char* Version();

// Result of ParseCommandLine. A field whose option is absent keeps its initial value, so the
// defaults here are the parser's defaults. Pass in a fresh object, because the parser resets
// nothing.
struct CommandLine {
    bool headless = false;
    // Empty when no script was given; with headless set, ParseCommandLine refuses that unless help
    // or version is asked for.
    std::filesystem::path script;
    std::filesystem::path dataDir;  // empty: per-user folder (desktop) or a fresh temporary one
    std::optional<DateTime> now;
    // Changed by --size, which allows 64 to 8192 on each side.
    int width = 540;
    int height = 960;
    // Empty when --store is absent, else default, amazon or huawei.
    std::string store;
    std::filesystem::path configFile;
    std::string scene;  // first scene; empty: the game's own
    StatsOptions stats;
    bool help = false;
    bool version = false;
};

// False means error holds the reason and out may be partly filled. argv[0] is skipped. Of a
// repeated option such as --size the last value counts.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);

}  // namespace mb
