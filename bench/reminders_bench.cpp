// Leaving the yard: the reminders cancelled and scheduled afresh (each change written to the
// notifications file), and the badge's check of the largest list the web client hands over.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_session.h"
#include "outreach/badge.h"
#include "platform/runner/game_session.h"
#include "reminders/reminders.h"
#include "yard/main_scene.h"

namespace mb {
namespace {

void BM_RemindersRescheduledOnFocusLoss(benchmark::State& state) {
    BenchDataDir dir("meadowby-reminders-bench");
    GameSession session(BenchOptions(dir), RegisterMainScene);
    session.Frame(1.0f / 60);
    Engine& engine = session.GetEngine();
    auto* reminders = engine.FindComponent<UNativeLibNotification>();
    for (auto _ : state) {
        reminders->ScheduleNotificationsOneTime = false;
        reminders->ScheduleNotificationsOnce();
    }
}
BENCHMARK(BM_RemindersRescheduledOnFocusLoss)->Unit(benchmark::kMicrosecond);

// A 1 MB list of identifiers (the web client's limit), and a long record of opened apps.
void BM_BadgeListOfOneMegabyte(benchmark::State& state) {
    std::string list;
    int n = 0;
    while (list.size() < (1u << 20) - 40) list += "com.example.app" + std::to_string(n++) + ";";
    list.pop_back();
    std::vector<std::string> local;
    for (int i = 0; i < 100; ++i) local.push_back("com.example.app" + std::to_string(i * 7));
    for (auto _ : state) {
        const std::vector<std::string> pieces = SplitBadgeList(list);
        bool valid = true;
        for (const std::string& p : pieces) valid = valid && IsPackageIdentifier(TrimSpace(p));
        benchmark::DoNotOptimize(valid);
        benchmark::DoNotOptimize(RemainingBadgeItems(pieces, local));
    }
}
BENCHMARK(BM_BadgeListOfOneMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mb
