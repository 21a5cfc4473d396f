// What the desktop backend offers the rest of the program, without SDL in sight: the game in a
// window, and an offscreen frame saved as PNG.
#pragma once

#include <filesystem>
#include <string>

#include "app/game_session.h"
#include "platform/engine/engine.h"

namespace mb {

int RunDesktop(const SessionOptions& options, const SceneSetup& setup, int width, int height);
bool RenderToPng(Engine& engine, int width, int height, const std::filesystem::path& file,
                 std::string& error);

}  // namespace mb
