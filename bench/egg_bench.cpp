// The egg game headless: building a long level (300 platforms, from the template, turned and
// dressed) and one frame of the scene with the egg bouncing.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_scenes.h"
#include "bench_session.h"
#include "egg/level_generator_egg.h"
#include "platform/runner/game_session.h"

namespace mb {
namespace {

struct EggRun {
    BenchDataDir dir{"meadowby-egg-bench"};
    std::unique_ptr<GameSession> session;
    EggRun() {
        SessionOptions options = BenchOptions(dir);
        options.firstScene = "Egg";
        session = std::make_unique<GameSession>(options, RegisterGameScenes);
        for (int i = 0; i < 60; ++i) session->Frame(1.0f / 60);  // landed and bouncing
    }
    Engine& GetEngine() { return session->GetEngine(); }
};

void BM_EggMakeLevel300(benchmark::State& state) {
    EggRun run;
    LevelGeneratorEgg& generator = *run.GetEngine().FindComponent<LevelGeneratorEgg>();
    generator.size = 300;
    for (auto _ : state) {
        generator.MakeLevel();
        state.PauseTiming();
        for (const auto& p : generator.Platforms())
            if (PlatformEgg* platform = p.Get())
                run.GetEngine().DestroyImmediate(platform->GetGameObject());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EggMakeLevel300)->Unit(benchmark::kMicrosecond);

void BM_EggFrame(benchmark::State& state) {
    EggRun run;
    for (auto _ : state) run.session->Frame(1.0f / 60);
}
BENCHMARK(BM_EggFrame);

}  // namespace
}  // namespace mb
