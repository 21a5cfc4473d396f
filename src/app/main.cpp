// Meadowby's entry point: the game in a window, or the play-script driver (headless or shown).
#include <iostream>

#include "app/game_scenes.h"
#include "platform/engine/screen.h"
#include "platform/runner/command_line.h"
#include "platform/runner/game_main.h"
#include "platform/sdl/frontend.h"

int main(int argc, char** argv) {
    mb::CommandLine line;
    std::string error;
    if (!mb::ParseCommandLine(argc, argv, line, error)) {
        std::cerr << "meadowby: " << error << "\n" << mb::USAGE;
        return 2;
    }
    if (line.help) {
        std::cout << mb::HELP;
        return 0;
    }
    if (line.version) {
        std::cout << "meadowby " << mb::Version() << "\n";
        return 0;
    }
    mb::Frontend frontend;
    frontend.runWindow = mb::RunDesktop;
    frontend.runScript = mb::RunDesktopScript;
    frontend.screenshot = [](mb::Engine& engine, const std::filesystem::path& file,
                             std::string& err) {
        const auto& screen = engine.Module<mb::Screen>();
        return mb::RenderToPng(engine, screen.width, screen.height, file, err);
    };
    return mb::RunGame(line, mb::RegisterGameScenes, frontend);
}
