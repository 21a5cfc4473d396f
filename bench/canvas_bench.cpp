// Canvas: layout and hit test of a 300-element interface (the work behind every press), a whole
// frame with a click, an idle frame, and the rebuild after the set of components changes.
// "allocs" counts heap allocations per iteration.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counting replacement of the global allocator. GCC cannot tell that this free pairs with the
// malloc below (not with the library's operator new), hence the pragma.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
using namespace mb;

constexpr float FRAME = 1.0f / 60.0f;

// 30 rows, each a panel with a button (image + label), an icon, a fill ring and a caption:
// 300 elements under one canvas, nested three deep like the game's forms.
struct Interface {
    Engine engine;
    Button* lastButton = nullptr;
    Image* toggled = nullptr;
    int clicks = 0;

    Interface() {
        GameObject& root = engine.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        int made = 1;
        for (int row = 0; made < 300; ++row) {
            GameObject& panel = root.CreateChild("Panel_" + std::to_string(row));
            auto& prt = panel.AddComponent<RectTransform>();
            prt.anchorMin = prt.anchorMax = {0.5f, 0};
            prt.anchoredPosition = {0, 40.0f + 60.0f * static_cast<float>(row)};
            prt.sizeDelta = {1000, 56};
            panel.AddComponent<Image>("rounded");
            ++made;
            for (int i = 0; i < 3 && made < 300; ++i) {
                GameObject& b =
                    panel.CreateChild("Button_" + std::to_string(row) + "_" + std::to_string(i));
                auto& brt = b.AddComponent<RectTransform>();
                brt.anchorMin = brt.anchorMax = {0.2f + 0.3f * static_cast<float>(i), 0.5f};
                brt.sizeDelta = {200, 50};
                b.AddComponent<Image>("rounded");
                lastButton = &b.AddComponent<Button>();
                lastButton->onClick = [this](GameObject&) { ++clicks; };
                GameObject& label = b.CreateChild("Text");
                label.AddComponent<RectTransform>().Stretch();
                label.AddComponent<Text>("Buy <color=#C3E32C>10</color>");
                made += 2;
            }
            for (int i = 0; i < 3 && made < 300; ++i) {
                GameObject& deco = panel.CreateChild("Deco");
                auto& drt = deco.AddComponent<RectTransform>();
                drt.anchorMin = drt.anchorMax = {0.1f + 0.3f * static_cast<float>(i), 0.5f};
                drt.sizeDelta = {40, 40};
                toggled = &deco.AddComponent<Image>("ring");
                toggled->raycastTarget = false;
                ++made;
            }
        }
        engine.RunFrame(FRAME);
    }
    EventSystem& Events() { return engine.Module<EventSystem>(); }
    Vec2 Target() { return ScreenPointOf(*lastButton->GetComponent<RectTransform>()); }
};

void BM_LayoutAndHitTest(benchmark::State& state) {
    Interface ui;
    const Vec2 at = ui.Target();
    ui.Events().RaycastObject(at);
    const long before = g_allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(ui.Events().RaycastObject(at));
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LayoutAndHitTest);

void BM_FrameWithClick(benchmark::State& state) {
    Interface ui;
    const Vec2 at = ui.Target();
    Input& in = ui.engine.Module<Input>();
    for (auto _ : state) {
        in.QueuePointerDown(at);
        in.QueuePointerUp(at);
        ui.engine.RunFrame(FRAME);
    }
    if (ui.clicks != static_cast<int>(state.iterations())) state.SkipWithError("missed clicks");
}
BENCHMARK(BM_FrameWithClick);

void BM_IdleFrame(benchmark::State& state) {
    Interface ui;
    const long before = g_allocations.load();
    for (auto _ : state) ui.engine.RunFrame(FRAME);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleFrame);

// A placeholder appearing or a pop-up switching on changes the component set: full rebuild.
void BM_HitTestAfterComponentToggle(benchmark::State& state) {
    Interface ui;
    const Vec2 at = ui.Target();
    bool on = true;
    for (auto _ : state) {
        on = !on;
        ui.toggled->SetEnabled(on);
        benchmark::DoNotOptimize(ui.Events().RaycastObject(at));
    }
}
BENCHMARK(BM_HitTestAfterComponentToggle);

}  // namespace
