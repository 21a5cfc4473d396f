// Animators: one animation step for a scene's worth of animated objects (20), each moving,
// scaling and fading a mesh, with a third of them cross-fading between states at any time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/animator.h"
#include "platform/engine/appearance.h"
#include "platform/engine/engine.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int ANIMATORS = 20;

std::shared_ptr<const mb::AnimatorController> Controller() {
    mb::ControllerBuilder b("Bench");
    b.State("Idle", 1, mb::LOOP)
        .Position({{0, {0, 0, 0}}, {0.5f, {0, 0.2f, 0}}, {1, {0, 0, 0}}}, mb::Ease::Smooth)
        .Scale("Body", {{0, {1, 1, 1}}, {1, {1.05f, 1.05f, 1.05f}}})
        .To("Bounce", 0.2f)
        .ExitTime(0.9f);
    b.State("Bounce", 0.5f)
        .Next("Idle", 0.1f)
        .Position({{0, {0, 0, 0}}, {1, {0, 0.5f, 0}}})
        .Alpha("Body", {{0, 1}, {0.5f, 0.6f}, {1, 1}});
    return b.Build();
}

struct Scene {
    mb::Engine engine;
    mb::AnimatorSystem* system = nullptr;
    Scene() {
        auto controller = Controller();
        for (int i = 0; i < ANIMATORS; ++i) {
            mb::GameObject& o = engine.CreateObject("Button_" + std::to_string(i));
            o.CreateChild("Body").AddComponent<mb::MeshRenderer>(mb::Primitive::Box,
                                                                 mb::Color{1, 1, 1, 1});
            auto& a = o.AddComponent<mb::Animator>(controller);
            a.Play("Idle", 0, static_cast<float>(i) / ANIMATORS);
        }
        engine.RunFrame(FRAME);
        system = engine.GetModule<mb::AnimatorSystem>();
    }
};

// The module's step alone: advancing, transitions and writing tracks.
void BM_AnimatorStep(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.system->AdvanceAnimation(FRAME);
    state.SetItemsProcessed(state.iterations() * ANIMATORS);
}
BENCHMARK(BM_AnimatorStep);

// A whole engine frame with the same objects, for scale.
void BM_FrameWithAnimators(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.engine.RunFrame(FRAME);
}
BENCHMARK(BM_FrameWithAnimators);

}  // namespace
