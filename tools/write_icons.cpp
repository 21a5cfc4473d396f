// Writes the game's icon, drawn in code, as PNG files for the desktop's icon theme:
// write_icons DIR SIZE... makes DIR/meadowby-SIZE.png for every size.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/app_icon.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: write_icons DIR SIZE...\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        SDL_Surface* icon = size > 0 && size <= 1024 ? mb::CreateAppIconSurface(size) : nullptr;
        const std::string file = dir + "/meadowby-" + std::to_string(size) + ".png";
        if (icon == nullptr || IMG_SavePNG(icon, file.c_str()) != 0) {
            std::fprintf(stderr, "write_icons: cannot write %s: %s\n", file.c_str(),
                         SDL_GetError());
            SDL_FreeSurface(icon);
            return 1;
        }
        SDL_FreeSurface(icon);
    }
    return 0;
}
