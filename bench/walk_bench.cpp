// The walk game headless. A walk frame: the cow walking with its agent, the 60 coins and three
// stars spinning, the chickens, pigs and horse on the course (budget: a median under 30 us).
// A whole run: "Play" loaded, the camera's intro, the course walked by a steering script that
// holds a touch towards the next coin, game over, OK and "Main" loaded (budget: under 1 s wall).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/game_scenes.h"
#include "bench_session.h"
#include "core/main_prefs.h"
#include "platform/engine/input.h"
#include "platform/engine/screen.h"
#include "platform/runner/game_session.h"
#include "platform/store/prefs.h"
#include "walk/character_controller_play.h"
#include "walk/game_manager_play.h"
#include "walk/main_prefs_play.h"
#include "walk/pickups.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60;
using P = MainPrefs;
using PP = MainPrefsPlay;

struct WalkRun {
    BenchDataDir dir{"meadowby-walk-bench"};
    std::unique_ptr<GameSession> session;
    WalkRun() {
        SessionOptions options = BenchOptions(dir);
        session = std::make_unique<GameSession>(options, RegisterGameScenes);
        Prefs& prefs = GetEngine().Module<Prefs>();
        prefs.SetInt(P::PREF_RATE, 2);
        for (auto key : {P::PREF_CHICKEN, P::PREF_PIGS, P::PREF_HORSE}) prefs.SetInt(key, 1);
    }
    Engine& GetEngine() { return session->GetEngine(); }
    // "Play" loaded and its camera intro over; false if the intro did not end.
    bool StartWalking() {
        GetEngine().LoadSceneNow(PP::SCENE_PLAY);
        for (int i = 0; i < 600; ++i) {
            session->Frame(FRAME);
            const auto* walker = GetEngine().FindComponent<CharacterControllerPlay>();
            if (walker && walker->IsControllerEnabled) return true;
        }
        return false;
    }
    GameManagerPlay& Manager() { return *GetEngine().FindComponent<GameManagerPlay>(); }
};

void BM_WalkFrame(benchmark::State& state) {
    WalkRun run;
    if (!run.StartWalking()) {
        state.SkipWithError("the camera intro did not end");
        return;
    }
    // Looked up once a run: a search of the scene each frame would be timed with the frame.
    GameManagerPlay* manager = &run.Manager();
    for (auto _ : state) {
        // Every pickup and animal stays on the course: a new run before the first is taken.
        if (manager->Coins > 0 || manager->Stars > 0) {
            state.PauseTiming();
            run.StartWalking();
            manager = &run.Manager();
            state.ResumeTiming();
        }
        run.session->Frame(FRAME);
    }
}
BENCHMARK(BM_WalkFrame)->Unit(benchmark::kMicrosecond);

// The steering script: a touch held on the side of the nearest coin ahead that lies off the
// cow's line, none while the cow is in line with it.
void Steer(Engine& engine, bool& held, bool& right) {
    const GameObject* cow = engine.Find(PP::COW);
    const GameObject* coins = engine.Find(PP::COINS);
    if (cow == nullptr || coins == nullptr) return;
    const Vec3 at = cow->GetTransform().Position();
    const GameObject* next = nullptr;
    float nearest = 1e9f;
    for (const auto& c : coins->Children()) {
        const auto* r = c->GetComponent<CoinRotation>();
        if (r == nullptr || r->IsPickedUp) continue;
        const Vec3 p = c->GetTransform().Position();
        if (p.z < at.z - 0.5f || p.z - at.z >= nearest) continue;
        nearest = p.z - at.z;
        next = c.get();
    }
    Input& input = engine.Module<Input>();
    const Screen& screen = engine.Module<Screen>();
    const float dx = next ? next->GetTransform().Position().x - at.x : 0;
    const bool want = std::abs(dx) > 0.3f;
    const bool wantRight = dx > 0;
    const Vec2 point{wantRight ? screen.width * 0.8f : screen.width * 0.2f, screen.height * 0.45f};
    if (held && (!want || wantRight != right)) {
        input.QueuePointerUp(point);
        held = false;
    } else if (!held && want) {
        input.QueuePointerDown(point);
        held = true;
        right = wantRight;
    }
}

void BM_WalkWholeRun(benchmark::State& state) {
    WalkRun run;
    Engine& engine = run.GetEngine();
    for (auto _ : state) {
        if (!run.StartWalking()) {
            state.SkipWithError("the camera intro did not end");
            break;
        }
        bool held = false, right = false;
        int frames = 0;
        while (!run.Manager().isGameOver && frames++ < 60 * 600) {
            Steer(engine, held, right);
            run.session->Frame(FRAME);
        }
        if (!run.Manager().isGameOver) {
            state.SkipWithError("the run did not end");
            break;
        }
        if (held) engine.Module<Input>().QueuePointerUp({0, 0});
        for (int i = 0; i < 60; ++i) run.session->Frame(FRAME);  // the game-over form opens
        run.Manager().GameOverExit();
        while (engine.ActiveScene()->Name() != PP::SCENE_MAIN && frames++ < 60 * 610)
            run.session->Frame(FRAME);
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_WalkWholeRun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace mb
