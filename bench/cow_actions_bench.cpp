// The main scene's frame cost during the cow's longest actions, headless: a full drink from 0 to
// 100 % and a full milking (fifty squeezes and the ending tap). Reports the median and the worst
// frame of the action.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_session.h"
#include "core/main_prefs.h"
#include "cow/cow_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/input.h"
#include "platform/engine/physics.h"
#include "platform/runner/game_session.h"
#include "platform/store/settings_store.h"
#include "yard/character_values.h"
#include "yard/main_scene.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60;

struct CowRun {
    BenchDataDir dir{"meadowby-cow-bench"};
    std::unique_ptr<GameSession> session;
    std::vector<double> frameMicros;

    explicit CowRun(int water, int milk) {
        {
            auto store = SettingsStore::Open(dir.path / "settings.db");
            store->SetInt(MainPrefs::PREF_WATER_PERCENT, water);
            store->SetInt(MainPrefs::PREF_WATER_COUNT, 1);
            store->SetInt(MainPrefs::PREF_COW_MILK_VALUE, milk);
            store->SetInt(MainPrefs::PREF_RATE, 2);  // no rating prompt over the buttons
            store->Save();
        }
        SessionOptions options = BenchOptions(dir);
        session = std::make_unique<GameSession>(options, RegisterMainScene);
        Frames(2);
    }
    Engine& E() { return session->GetEngine(); }
    CowController& Cow() { return *E().FindComponent<CowController>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            session->Frame(FRAME);
            frameMicros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
    }
    void Click(Vec2 at) {
        E().Module<Input>().QueuePointerDown(at);
        Frames(1);
        E().Module<Input>().QueuePointerUp(at);
        Frames(1);
    }
    void Press(const char* button) {
        Click(ScreenPointOf(*E().Find(button)->GetComponent<RectTransform>()));
    }
    void Tap(const char* collider) {
        Vec3 p = Camera::Main(E())->WorldToScreenPoint(
            E().Find(collider)->GetComponent<Collider>()->BoundsCenter());
        Click({p.x, p.y});
    }
    void Report(benchmark::State& state) {
        std::vector<double> f = frameMicros;
        std::sort(f.begin(), f.end());
        state.counters["frames"] = static_cast<double>(f.size());
        state.counters["median_frame_us"] = f[f.size() / 2];
        state.counters["worst_frame_us"] = f.back();
    }
};

void BM_FullDrink(benchmark::State& state) {
    for (auto _ : state) {
        CowRun run(0, 0);
        run.frameMicros.clear();
        run.Press("Button_Water");
        for (int i = 0; i < 60 * 120 && (run.Cow().IsCowDrink || i < 10); ++i) run.Frames(1);
        run.Report(state);
    }
}
BENCHMARK(BM_FullDrink)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FullMilking(benchmark::State& state) {
    for (auto _ : state) {
        CowRun run(100, 100);
        run.frameMicros.clear();
        run.Press("Button_Milk_Bucket");
        run.Frames(180);  // the camera and the bucket move in
        for (int i = 0; i < 51; ++i) {
            run.Tap("Collider_Udder");
            run.Frames(20);
        }
        run.Frames(180);
        run.Report(state);
        state.counters["buckets"] = run.E().FindComponent<CharacterValues>()->MilkBucketCount;
    }
}
BENCHMARK(BM_FullMilking)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mb
