// A round trip from the main scene to a side scene and home, headless, as the game makes it: the
// games manager saves the record (flushed to a real file), shows the overlay and loads the side
// scene; the side scene starts and runs its first frame; then, as every side scene's way home
// does, the store is flushed and "Main" loaded, which starts (the record reloaded and aged) and
// runs its first frame. Five frames in all. Budget: a median under 30 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/game_scenes.h"
#include "bench_session.h"
#include "core/main_prefs.h"
#include "platform/runner/game_session.h"
#include "platform/store/prefs.h"
#include "switcher/game_switcher.h"
#include "switcher/games_manager.h"
#include "yard/main_scene.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60;

struct SwitcherRun {
    BenchDataDir dir{"meadowby-switcher-bench"};
    std::unique_ptr<GameSession> session;
    SwitcherRun() {
        SessionOptions options = BenchOptions(dir);
        session = std::make_unique<GameSession>(options, RegisterGameScenes);
        // Rated already: no prompt at the later starts.
        session->GetEngine().Module<Prefs>().SetInt(MainPrefs::PREF_RATE, 2);
        session->Frame(FRAME);
    }
    Engine& GetEngine() { return session->GetEngine(); }
};

using Start = void (GamesManager::*)();
struct Trip {
    const char* scene;
    Start start;
};
constexpr Trip TRIPS[] = {
    {"Play", &GamesManager::StartCowBarn},   {"Coop", &GamesManager::StartCoop},
    {"Egg", &GamesManager::StartEgg},        {"Farm", &GamesManager::StartFarm},
    {"PZ_Main", &GamesManager::StartPuzzle},
};

void BM_RoundTripToASideScene(benchmark::State& state) {
    const Trip& trip = TRIPS[state.range(0)];
    state.SetLabel(trip.scene);
    SwitcherRun run;
    Engine& engine = run.GetEngine();
    for (auto _ : state) {
        GamesManager* games = engine.FindComponent<GamesManager>();
        if (games == nullptr) {
            state.SkipWithError("no games manager in the main scene");
            break;
        }
        (games->*trip.start)();
        for (int i = 0; i < 3; ++i) run.session->Frame(FRAME);  // loaded, started, first frame
        const Scene* side = engine.ActiveScene();
        if (side == nullptr || side->Name() != trip.scene) {
            state.SkipWithError("the side scene did not load");
            break;
        }
        engine.Module<Prefs>().Save();
        engine.LoadScene(MAIN_SCENE);
        for (int i = 0; i < 2; ++i) run.session->Frame(FRAME);  // loaded, started + first frame
    }
}
BENCHMARK(BM_RoundTripToASideScene)
    ->DenseRange(0, static_cast<int>(std::size(TRIPS)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace mb
