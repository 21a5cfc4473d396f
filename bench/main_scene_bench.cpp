// The main scene headless: one frame of its logic, and a load and a save of the pet record
// (the save includes the store's flush to a real file).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench_session.h"
#include "platform/engine/input.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/runner/game_session.h"
#include "yard/character_values.h"
#include "yard/main_scene.h"

namespace mb {
namespace {

struct MainSceneRun {
    BenchDataDir dir{"meadowby-main-bench"};
    std::unique_ptr<GameSession> session;
    MainSceneRun() {
        SessionOptions options = BenchOptions(dir);
        session = std::make_unique<GameSession>(options, RegisterMainScene);
        session->Frame(1.0f / 60);
    }
    CharacterValues& Record() { return *session->GetEngine().FindComponent<CharacterValues>(); }
};

void BM_MainSceneFrame(benchmark::State& state) {
    MainSceneRun run;
    for (auto _ : state) run.session->Frame(1.0f / 60);
}
BENCHMARK(BM_MainSceneFrame);

// A frame while the keyboard's focus ring shows: the reachable targets are looked up again.
void BM_MainSceneFrameWithFocusRing(benchmark::State& state) {
    MainSceneRun run;
    run.session->GetEngine().Module<Input>().QueueKey(KeyCode::Tab);
    run.session->Frame(1.0f / 60);
    for (auto _ : state) run.session->Frame(1.0f / 60);
}
BENCHMARK(BM_MainSceneFrameWithFocusRing);

// One look-up of everything the keyboard can reach on the main screen: buttons and the cow.
void BM_KeyboardTargets(benchmark::State& state) {
    MainSceneRun run;
    KeyboardFocus& focus = run.session->GetEngine().Module<KeyboardFocus>();
    for (auto _ : state) benchmark::DoNotOptimize(focus.Targets());
}
BENCHMARK(BM_KeyboardTargets);

void BM_MainSceneLoadPrefs(benchmark::State& state) {
    MainSceneRun run;
    CharacterValues& record = run.Record();
    for (auto _ : state) record.LoadPrefs();
}
BENCHMARK(BM_MainSceneLoadPrefs);

void BM_MainSceneSavePrefs(benchmark::State& state) {
    MainSceneRun run;
    CharacterValues& record = run.Record();
    for (auto _ : state) {
        record.UpdateCoins(1, true);  // something changed, so the flush writes
        record.SavePrefs();
    }
}
BENCHMARK(BM_MainSceneSavePrefs);

// A frame after a purchase: the record is saved in that frame, handed to the store's writer, so
// the frame does not wait for the disk.
void BM_MainSceneFrameAfterPurchase(benchmark::State& state) {
    MainSceneRun run;
    CharacterValues& record = run.Record();
    for (auto _ : state) {
        record.UpdateCoins(1, true);
        run.session->Frame(1.0f / 60);
    }
}
BENCHMARK(BM_MainSceneFrameAfterPurchase);

// A hundred purchases in a row, one a frame: the worst of those frames, in microseconds.
void BM_MainSceneWorstFrameOfHundredPurchases(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MainSceneRun run;
        CharacterValues& record = run.Record();
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i) {
            const auto start = std::chrono::steady_clock::now();
            record.UpdateWaterCount(1, true);
            record.UpdateCoins(10, false);
            run.session->Frame(1.0f / 60);
            const std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            worst = std::max(worst, took.count());
        }
    }
    state.counters["worst_frame_us"] = worst;
}
BENCHMARK(BM_MainSceneWorstFrameOfHundredPurchases)->Iterations(5);

}  // namespace
}  // namespace mb
