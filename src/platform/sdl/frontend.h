// What the desktop backend offers the rest of the program, without SDL in sight: the game in a
// window, a play script shown in a window, and an offscreen frame saved as PNG.
#pragma once

#include <filesystem>
#include <string>

#include "platform/runner/driver.h"
#include "platform/runner/game_session.h"
#include "platform/engine/engine.h"

namespace mb {

int RunDesktop(const SessionOptions& options, const SceneSetup& setup, int width, int height);
// The play-script driver on a session of `options` (its services as given: headless ones keep the
// run repeatable), with every frame drawn and presented in a width x height window. The Screen
// is the drawable size; the window's own input is ignored, so only the script plays. Returns the
// driver's exit code; 2 when no window opens or when the window is closed mid-script.
int RunDesktopScript(const SessionOptions& options, const SceneSetup& setup,
                     const ParsedScript& script, int width, int height,
                     const Screenshotter& screenshot);
bool RenderToPng(Engine& engine, int width, int height, const std::filesystem::path& file,
                 std::string& error);

}  // namespace mb
