// Meadowby's entry point: the game in a window, or the play-script driver (headless or shown).
#include <iostream>

#include "app/game_scenes.h"
#include "platform/engine/screen.h"
#include "platform/runner/command_line.h"
#include "platform/runner/game_main.h"
#include "platform/sdl/frontend.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_frontend.h"
#endif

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
#ifdef __EMSCRIPTEN__
    // In a page every save is kept in the browser's storage, a script's as the game's.
    mb::KeepStoreInBrowser();
    frontend.runWindow = mb::RunWebPage;
    frontend.runScript = mb::RunWebScript;
#else
    frontend.runWindow = mb::RunDesktop;
    frontend.runScript = mb::RunDesktopScript;
#endif
    frontend.screenshot = [](mb::Engine& engine, const std::filesystem::path& file,
                             std::string& err) {
        const auto& screen = engine.Module<mb::Screen>();
        return mb::RenderToPng(engine, screen.width, screen.height, file, err);
    };
    const int status = mb::RunGame(line, mb::RegisterGameScenes, frontend);
#ifdef __EMSCRIPTEN__
    // The page stays open after main: its tests read how the run ended from this line.
    std::cout << "meadowby: exit status " << status << std::endl;
#endif
    return status;
}
