// Running the game from the command line: the desktop window or the headless driver.
#pragma once

#include "app/command_line.h"
#include "app/driver.h"
#include "app/game_session.h"

namespace mb {

// Registers every scene and template of the game.
void RegisterGameScenes(Engine& engine);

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
