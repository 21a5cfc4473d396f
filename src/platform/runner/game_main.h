// Running the game from the command line: the desktop window or the headless driver.
#pragma once

#include "platform/runner/command_line.h"
#include "platform/runner/driver.h"
#include "platform/runner/game_session.h"

namespace mb {

// What the desktop backend brings: the game in a window, a play script shown in a window, and
// offscreen screenshots for the driver.
struct Frontend {
    std::function<int(const SessionOptions&, const SceneSetup&, int width, int height)> runWindow;
    std::function<int(const SessionOptions&, const SceneSetup&, const ParsedScript&, int width,
                      int height, const Screenshotter&)>
        runScript;
    Screenshotter screenshot;
};

int RunGame(const CommandLine& line, const SceneSetup& setup, const Frontend& frontend);

}  // namespace mb
