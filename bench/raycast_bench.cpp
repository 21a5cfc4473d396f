// Ray casts: a tap's ray from the main camera against 500 box and sphere colliders spread over a
// scene, turned and scaled at random. Run with --benchmark_repetitions for a median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"

namespace {

constexpr int COLLIDERS = 500;
constexpr int RAYS = 64;

struct Field {
    mb::Engine engine;
    mb::Camera* camera = nullptr;
    std::vector<mb::Ray> rays;

    Field() {
        engine.RegisterScene("Field", 0, [](mb::Scene&) {});
        engine.LoadSceneNow("Field");
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> across(-50, 50), height(0, 20), angle(0, 360),
            scale(0.5f, 3);
        for (int i = 0; i < COLLIDERS; ++i) {
            mb::GameObject& o = engine.CreateObject("Collider_" + std::to_string(i));
            mb::Transform& t = o.GetTransform();
            t.SetPosition({across(rng), height(rng), across(rng)});
            t.SetLocalEulerAngles({angle(rng), angle(rng), angle(rng)});
            t.SetLocalScale({scale(rng), scale(rng), scale(rng)});
            if (i % 2 == 0)
                o.AddComponent<mb::BoxCollider>();
            else
                o.AddComponent<mb::SphereCollider>();
        }
        mb::GameObject& cam = engine.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 30, -80});
        cam.GetTransform().SetLocalEulerAngles({20, 0, 0});
        camera = &cam.AddComponent<mb::Camera>();
        std::uniform_real_distribution<float> px(0, 1080), py(0, 1920);
        for (int i = 0; i < RAYS; ++i) rays.push_back(camera->ScreenPointToRay({px(rng), py(rng)}));
    }
};

void BM_RaycastFiveHundredColliders(benchmark::State& state) {
    Field field;
    mb::RaycastHit hit;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += mb::Physics::Raycast(field.engine, field.rays[i], 1000, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % field.rays.size();
    }
    state.counters["hit_share"] =
        static_cast<double>(hits) / static_cast<double>(std::max<size_t>(1, state.iterations()));
}
BENCHMARK(BM_RaycastFiveHundredColliders)->Unit(benchmark::kMicrosecond);

// A tap as the game makes it: find the main camera, build the ray, cast it.
void BM_TapThroughMainCamera(benchmark::State& state) {
    Field field;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> px(0, 1080), py(0, 1920);
    std::vector<mb::Vec2> taps;
    for (int i = 0; i < RAYS; ++i) taps.push_back({px(rng), py(rng)});
    mb::RaycastHit hit;
    size_t i = 0;
    for (auto _ : state) {
        mb::Camera* cam = mb::Camera::Main(field.engine);
        bool got = mb::Physics::Raycast(field.engine, cam->ScreenPointToRay(taps[i]), 1000, hit);
        benchmark::DoNotOptimize(got);
        i = (i + 1) % taps.size();
    }
}
BENCHMARK(BM_TapThroughMainCamera)->Unit(benchmark::kMicrosecond);

// The physics step with one falling body among the same colliders (the bounding-sphere pass).
void BM_FixedStepOneBodyAmongFiveHundred(benchmark::State& state) {
    Field field;
    mb::GameObject& ball = field.engine.CreateObject("Ball");
    ball.AddComponent<mb::SphereCollider>();
    auto& body = ball.AddComponent<mb::Rigidbody>();
    auto& world = field.engine.Module<mb::PhysicsWorld>();
    for (auto _ : state) {
        ball.GetTransform().SetPosition({0, 60, 0});  // clear of the field, falling
        body.velocity = {};
        world.FixedStep(0.02f);
    }
}
BENCHMARK(BM_FixedStepOneBodyAmongFiveHundred)->Unit(benchmark::kMicrosecond);

}  // namespace
