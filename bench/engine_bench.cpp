// One headless frame of a scene the size of the main scene: 200 objects with one updating
// component each, 50 routines waiting on time and frames, and 20 animators with tracks.
#include <benchmark/benchmark.h>

#include "platform/engine/animator.h"
#include "platform/engine/appearance.h"
#include "platform/engine/engine.h"

namespace mb {
namespace {

class Spinner : public Component {
  public:
    float angle = 0;
    void Update() override {
        angle += GetEngine().DeltaTime() * 30;
        GetTransform().SetLocalEulerAngles({0, angle, 0});
    }
    Routine ITick() {
        for (;;) {
            co_await WaitSeconds(0.25);
            angle = 0;
            co_await NextFrame();
        }
    }
};

void BM_Frame200Objects50Routines20Animators(benchmark::State& state) {
    Engine engine;
    auto controller = ControllerBuilder("Bob")
                          .State("Idle", 2.0f, true)
                          .Position({{0, {0, 0, 0}}, {0.5f, {0, 0.2f, 0}}, {1, {0, 0, 0}}})
                          .Scale({{0, {1, 1, 1}}, {0.5f, {1.1f, 0.9f, 1.1f}}, {1, {1, 1, 1}}})
                          .Build();
    for (int i = 0; i < 200; ++i) {
        GameObject& o = engine.CreateObject("Thing_" + std::to_string(i));
        auto& spinner = o.AddComponent<Spinner>();
        if (i < 50) spinner.StartRoutine(spinner.ITick());
        if (i < 20) {
            o.AddComponent<MeshRenderer>(Primitive::Box, Color{1, 1, 1, 1});
            o.AddComponent<Animator>().SetController(controller);
        }
    }
    engine.RunFrame(1.0f / 60);
    for (auto _ : state) engine.RunFrame(1.0f / 60);
    state.counters["routines"] = static_cast<double>(engine.Routines().RunningCount());
}
BENCHMARK(BM_Frame200Objects50Routines20Animators);

}  // namespace
}  // namespace mb
