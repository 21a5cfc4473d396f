// Renderer: one software-rendered 540 x 960 frame of the showcase scene (3D world, particles,
// canvas with text and icons) and of the main scene as a player first sees it (kept pictures with
// the changed boxes drawn again, and a full redraw), against the floor of
// the same software renderer doing nothing but clear and present at that size, and the first frame
// of a fresh renderer. Counters give medians in milliseconds, the budget (8 ms) and the frame /
// floor ratio.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/showcase_scene.h"
#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "platform/sdl/renderer.h"
#include "yard/main_scene.h"

namespace {
using namespace mb;

constexpr int WIDTH = 540, HEIGHT = 960;
constexpr double BUDGET_MS = 8;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The main scene on a fixed morning at the bench's size, run for `frames` frames.
void StartMainScene(Engine& engine, int frames) {
    engine.Module<Runtime>().UseManualClock(*DateTime::FromParts(2026, 5, 4, 10, 0, 0));
    engine.Module<Screen>().SetSize(WIDTH, HEIGHT);
    RegisterMainScene(engine);
    engine.LoadSceneNow(MAIN_SCENE);
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0f / 60.0f);
}

template <class Fn>
double MillisecondsOf(Fn fn) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct SoftwareTarget {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ~SoftwareTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

// The floor: what any frame costs on this renderer before drawing anything.
double FloorMedian(SDL_Renderer* renderer, int samples) {
    std::vector<double> times;
    for (int i = 0; i < samples; ++i)
        times.push_back(MillisecondsOf([&] {
            SDL_SetRenderDrawColor(renderer, 20, 24, 32, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }));
    return Median(times);
}

void BM_ShowcaseFrame540x960(benchmark::State& state) {
    SoftwareTarget target;
    if (!target.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    Engine engine;
    engine.Module<Screen>().SetSize(WIDTH, HEIGHT);
    RegisterShowcaseScene(engine);
    engine.LoadSceneNow(SHOWCASE_SCENE);
    for (int i = 0; i < 120; ++i) engine.RunFrame(1.0f / 60.0f);  // sparkles in the air
    Renderer renderer(target.renderer);
    for (int i = 0; i < 5; ++i) renderer.DrawFrame(engine, WIDTH, HEIGHT);  // fonts, textures

    std::vector<double> times;
    for (auto _ : state)
        times.push_back(MillisecondsOf([&] {
            renderer.DrawFrame(engine, WIDTH, HEIGHT);
            SDL_RenderPresent(target.renderer);
        }));
    const double frame = Median(times);
    const double floor = FloorMedian(target.renderer, 200);
    state.counters["frame_ms"] = frame;
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = floor > 0 ? frame / floor : 0;
    state.counters["budget_ms"] = BUDGET_MS;
    state.counters["triangles"] = static_cast<double>(renderer.WorldTriangles());
    state.counters["draws"] = static_cast<double>(renderer.Draws());
}
BENCHMARK(BM_ShowcaseFrame540x960)->Unit(benchmark::kMillisecond)->Iterations(200);

// The main scene as a player first sees it, one frame of game time between draws (the windmill
// turns, the cow breathes): with kept pictures only the changed boxes are drawn again; a full
// redraw draws everything.
void MainSceneFrames(benchmark::State& state, bool keep) {
    SoftwareTarget target;
    if (!target.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    Engine engine;
    StartMainScene(engine, 120);
    Renderer renderer(target.renderer);
    renderer.KeepPictures(keep);
    for (int i = 0; i < 5; ++i) renderer.DrawFrame(engine, WIDTH, HEIGHT);

    std::vector<double> times;
    double redrawn = 0;
    for (auto _ : state) {
        engine.RunFrame(1.0f / 60.0f);
        times.push_back(MillisecondsOf([&] {
            renderer.DrawFrame(engine, WIDTH, HEIGHT);
            SDL_RenderPresent(target.renderer);
        }));
        for (const PixelBox& b : renderer.RedrawnBoxes()) redrawn += static_cast<double>(b.Area());
    }
    state.counters["frame_ms"] = Median(times);
    state.counters["budget_ms"] = BUDGET_MS;
    state.counters["triangles"] = static_cast<double>(renderer.WorldTriangles());
    state.counters["kept"] = static_cast<double>(renderer.KeptTriangles());
    state.counters["draws"] = static_cast<double>(renderer.Draws());
    // Share of the target drawn again per frame, on average.
    state.counters["redrawn"] =
        times.empty() ? 0 : redrawn / static_cast<double>(times.size()) / (WIDTH * HEIGHT);
}

void BM_MainSceneFrame540x960(benchmark::State& state) {
    MainSceneFrames(state, true);
}
BENCHMARK(BM_MainSceneFrame540x960)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_MainSceneFullRedraw540x960(benchmark::State& state) {
    MainSceneFrames(state, false);
}
BENCHMARK(BM_MainSceneFullRedraw540x960)->Unit(benchmark::kMillisecond)->Iterations(200);

// The first frame a fresh renderer draws of the main scene: fonts opened, sprites and text
// rendered, textures made. What the window's first frame costs beyond opening the window.
void BM_MainSceneFirstFrame540x960(benchmark::State& state) {
    SoftwareTarget target;
    if (!target.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    Engine engine;
    StartMainScene(engine, 1);

    std::vector<double> times;
    for (auto _ : state)
        times.push_back(MillisecondsOf([&] {
            Renderer renderer(target.renderer);
            renderer.DrawFrame(engine, WIDTH, HEIGHT);
            SDL_RenderPresent(target.renderer);
        }));
    state.counters["first_frame_ms"] = Median(times);
}
BENCHMARK(BM_MainSceneFirstFrame540x960)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_SoftwareClearPresent540x960(benchmark::State& state) {
    SoftwareTarget target;
    if (!target.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(target.renderer, 20, 24, 32, 255);
        SDL_RenderClear(target.renderer);
        SDL_RenderPresent(target.renderer);
    }
    state.counters["floor_ms"] = FloorMedian(target.renderer, 200);
}
BENCHMARK(BM_SoftwareClearPresent540x960)->Unit(benchmark::kMillisecond);

}  // namespace
