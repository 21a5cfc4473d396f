// The shop's page turn drawn with the software renderer at 540 x 960: its first frames (game step
// and drawing) with the second page's pictures made ahead, as the window does in frames with time
// to spare, and without.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <sstream>

#include "app/game_scenes.h"
#include "bench_session.h"
#include "platform/runner/driver.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/screenshot.h"

namespace mb {
namespace {

constexpr int WIDTH = 540, HEIGHT = 960;

void PageTurn(benchmark::State& state, bool madeAhead) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    const SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    for (auto _ : state) {
        state.PauseTiming();
        size_t made = 0;
        {
            BenchDataDir dir("meadowby-bench-page-turn");
            Renderer renderer(sdl);
            std::ostringstream out, err;
            PlayDriver driver(BenchOptions(dir), RegisterGameScenes, out, err);
            driver.SetFrameHook([&](Engine& engine) -> std::optional<std::string> {
                renderer.DrawFrame(engine, WIDTH, HEIGHT);
                SDL_RenderFlush(sdl);
                return std::nullopt;
            });
            driver.Run(
                ParsePlayScript("set Pref_Rating int 2\nframes 2\npress Button_Shop\nwait 1"));
            if (madeAhead)
                renderer.WarmUp(driver.Session().GetEngine(), WIDTH, HEIGHT,
                                [](size_t) { return true; });
            const size_t before = renderer.PicturesMade();
            state.ResumeTiming();
            driver.Run(ParsePlayScript("press Button_Shop_Page_2\nframes 3"));
            state.PauseTiming();
            made = renderer.PicturesMade() - before;
        }
        state.counters["made"] = static_cast<double>(made);
        state.ResumeTiming();
    }
    SDL_DestroyRenderer(sdl);
}

void BM_PageTurnFirstFrames(benchmark::State& state) {
    PageTurn(state, false);
}
void BM_PageTurnFirstFramesMadeAhead(benchmark::State& state) {
    PageTurn(state, true);
}
BENCHMARK(BM_PageTurnFirstFrames)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(BM_PageTurnFirstFramesMadeAhead)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3);

}  // namespace
}  // namespace mb
