// Settings store: the cost of a Save() of a typical batch of changes on a real file (WAL, full
// sync, so it includes an fsync), of a first visit's open and first save, and of a read from the
// in-memory view.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"

namespace {
namespace fs = std::filesystem;

constexpr int KEYS = 300;

// A fresh directory under /tmp for one benchmark, removed when it ends.
class TempDir {
  public:
    TempDir() {
        std::string pattern = "/tmp/mb-store-bench-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < KEYS; ++i) keys.push_back("setting." + std::to_string(i));
    return keys;
}

// Writes every key with a mix of the three types, as a game's saved state has.
void WriteAll(mb::SettingsStore& store, const std::vector<std::string>& keys, int generation) {
    for (int i = 0; i < KEYS; ++i) {
        switch (i % 3) {
            case 0:
                store.SetInt(keys[i], generation + i);
                break;
            case 1:
                store.SetFloat(keys[i], static_cast<float>(generation) * 0.5f);
                break;
            default:
                store.SetString(keys[i], "value " + std::to_string(generation));
                break;
        }
    }
}

void BM_SaveThreeHundredDirtyKeys(benchmark::State& state) {
    TempDir dir;
    if (dir.Path().empty()) {
        state.SkipWithError("cannot create a directory in /tmp");
        return;
    }
    auto store = mb::SettingsStore::Open(dir.Path() / "settings.db");
    const std::vector<std::string> keys = Keys();
    int generation = 0;
    WriteAll(*store, keys, generation);
    if (!store->Save()) state.SkipWithError("first save failed");
    for (auto _ : state) {
        state.PauseTiming();
        WriteAll(*store, keys, ++generation);
        state.ResumeTiming();
        if (!store->Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveThreeHundredDirtyKeys)->Unit(benchmark::kMicrosecond);

// A first visit: opening a store that has no file yet (nothing to read) and its first save,
// which makes the file and writes the batch.
void BM_OpenStoreWithoutFile(benchmark::State& state) {
    TempDir dir;
    int n = 0;
    for (auto _ : state) {
        auto store = mb::SettingsStore::Open(dir.Path() / ("settings" + std::to_string(n++)));
        benchmark::DoNotOptimize(store.get());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenStoreWithoutFile)->Unit(benchmark::kMicrosecond);

void BM_FirstSaveMakesTheFile(benchmark::State& state) {
    TempDir dir;
    const std::vector<std::string> keys = Keys();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = mb::SettingsStore::Open(dir.Path() / ("settings" + std::to_string(n)));
        WriteAll(*store, keys, n++);
        state.ResumeTiming();
        if (!store->Save()) {
            state.SkipWithError("first save failed");
            break;
        }
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSaveMakesTheFile)->Unit(benchmark::kMicrosecond);

void BM_GetIntFromView(benchmark::State& state) {
    TempDir dir;
    auto store = mb::SettingsStore::Open(dir.Path() / "settings.db");
    const std::vector<std::string> keys = Keys();
    WriteAll(*store, keys, 0);
    if (!store->Save()) state.SkipWithError("save failed");
    size_t i = 0;
    for (auto _ : state) {
        // Int keys are every third one; walking them keeps the lookup from being one cached slot.
        benchmark::DoNotOptimize(store->GetInt(keys[i], -1));
        i = (i + 3) % KEYS;
    }
}
BENCHMARK(BM_GetIntFromView);

}  // namespace
