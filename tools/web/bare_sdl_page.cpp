// The baseline page for the game's first frame in the browser: SDL2 opens the canvas, clears it
// and presents, and logs when that first happened, counted from the page's start.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>

namespace {

SDL_Renderer* renderer = nullptr;
bool presented = false;

void Frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 143, 211, 244, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (!presented) {
        presented = true;
        std::printf("bare: first frame presented %.0f ms after the page started\n",
                    emscripten_get_now());
    }
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          540, 960, SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) return 1;
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
