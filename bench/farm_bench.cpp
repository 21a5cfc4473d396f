// The farm scene headless, with all eighteen plots bought and watered and growing: one frame of
// its logic (budget: a median under 20 us), and loading the scene with its plots read from the
// store (budget: a median under 10 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_scenes.h"
#include "bench_session.h"
#include "core/main_prefs.h"
#include "farm/farm.h"
#include "farm/game_manager_farm.h"
#include "farm/main_prefs_farm.h"
#include "platform/engine/runtime.h"
#include "platform/runner/game_session.h"
#include "platform/store/prefs.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60;
using F = MainPrefsFarm;

struct FarmRun {
    BenchDataDir dir{"meadowby-farm-bench"};
    std::unique_ptr<GameSession> session;
    FarmRun() {
        SessionOptions options = BenchOptions(dir);
        session = std::make_unique<GameSession>(options, RegisterGameScenes);
        Engine& engine = session->GetEngine();
        Prefs& prefs = engine.Module<Prefs>();
        prefs.SetInt(MainPrefs::PREF_RATE, 2);
        prefs.SetInt(MainPrefs::PREF_LEVEL, 200);
        prefs.SetInt(GameManagerFarm::PREF_FARM_HOWTOPLAY, 1);
        const DateTime now = engine.Module<Runtime>().Now();
        // Every plot growing, at every stage: vegetable n % 7, watered n * 100 s ago.
        for (int n = 0; n < F::PLOTS_COUNT; ++n) {
            prefs.SetInt(F::PlantPlaceKey(n), 1);
            prefs.SetInt(F::RainPinKey(n), 1);
            prefs.SetInt(F::PlantTypeKey(n), n % F::PLANTS_COUNT);
            prefs.SetString(F::PlantDateKey(n), FormatDateText(now.AddSeconds(-100.0 * n)));
        }
        prefs.Save();
        engine.LoadSceneNow(SCENE_FARM);
        for (int i = 0; i < 120; ++i) session->Frame(FRAME);  // past the camera's opening move
    }
    Engine& GetEngine() { return session->GetEngine(); }
};

void BM_FarmFrame18Plots(benchmark::State& state) {
    FarmRun run;
    if (run.GetEngine().FindComponent<GameManagerFarm>() == nullptr) {
        state.SkipWithError("the farm did not load");
        return;
    }
    for (auto _ : state) run.session->Frame(FRAME);
}
BENCHMARK(BM_FarmFrame18Plots)->Unit(benchmark::kMicrosecond);

// The scene built, started and its first frame run: every plot read and its stage model placed.
void BM_FarmLoad18Plots(benchmark::State& state) {
    FarmRun run;
    Engine& engine = run.GetEngine();
    for (auto _ : state) {
        engine.LoadSceneNow(SCENE_FARM);
        run.session->Frame(FRAME);
    }
    if (engine.FindComponent<GameManagerFarm>() == nullptr) state.SkipWithError("no farm");
}
BENCHMARK(BM_FarmLoad18Plots)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mb
