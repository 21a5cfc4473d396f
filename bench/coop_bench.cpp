// The coop headless with all nine nests bought: one frame of its logic (the nine laying loops,
// the rise animators, the markers' routines and the two hens on the floor). Budget: a median
// under 20 µs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/game_scenes.h"
#include "bench_session.h"
#include "coop/chicken_in_nest_animations.h"
#include "coop/coop.h"
#include "coop/game_manager_coop.h"
#include "coop/main_coop.h"
#include "coop/main_prefs_coop.h"
#include "core/main_prefs.h"
#include "platform/runner/game_session.h"
#include "platform/store/prefs.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60;

struct CoopRun {
    BenchDataDir dir{"meadowby-coop-bench"};
    std::unique_ptr<GameSession> session;
    CoopRun() {
        SessionOptions options = BenchOptions(dir);
        session = std::make_unique<GameSession>(options, RegisterGameScenes);
        Engine& engine = session->GetEngine();
        Prefs& prefs = engine.Module<Prefs>();
        prefs.SetInt(MainPrefs::PREF_RATE, 2);
        prefs.SetInt(MainPrefsCoop::PREF_HINT_COOP_PLAY, 1);
        prefs.SetInt(MainPrefs::PREF_LEVEL, 120);
        for (int place = 2; place <= 9; ++place)
            prefs.SetInt(std::string(MainPrefsCoop::PREF_CHICKEN_PLACE_) + std::to_string(place),
                         1);
        engine.LoadSceneNow(COOP_SCENE);
        // Past the start-up routines and the first laying passes.
        for (int i = 0; i < 120; ++i) session->Frame(FRAME);
    }
};

void BM_CoopFrameNineChickens(benchmark::State& state) {
    CoopRun run;
    Engine& engine = run.session->GetEngine();
    GameManagerCoop* manager = engine.FindComponent<GameManagerCoop>();
    int active = 0;
    if (manager)
        for (auto& chicken : manager->chickenInNestAnimations)
            if (chicken && chicken->GetGameObject().ActiveInHierarchy()) ++active;
    if (active != 9) {
        state.SkipWithError("the coop does not show nine chickens");
        return;
    }
    for (auto _ : state) run.session->Frame(FRAME);
}
BENCHMARK(BM_CoopFrameNineChickens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mb
