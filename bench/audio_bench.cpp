// Sound at start and at a clip's first play: registering the game's clips for a sound device
// (lengths only; nothing is made before it plays), and making one clip's samples when it first
// plays, for a short tap, the yard's ambience loop and the longest clip, the puzzle's tune.
#include <benchmark/benchmark.h>

#include <string>

#include "core/game_sounds.h"
#include "platform/engine/audio.h"

namespace {

constexpr int RATE = 22050;  // the desktop's clip rate

void BM_RegisterGameClipsForADevice(benchmark::State& state) {
    for (auto _ : state) {
        mb::AudioClips clips;
        clips.withSamples = true;
        clips.sampleRate = RATE;
        mb::RegisterGameClips(clips);
        benchmark::DoNotOptimize(clips.Count());
    }
}
BENCHMARK(BM_RegisterGameClipsForADevice)->Unit(benchmark::kMicrosecond);

void BM_FirstPlayMakesTheSamples(benchmark::State& state, const std::string& name) {
    mb::AudioClips clips;
    clips.withSamples = true;
    clips.sampleRate = RATE;
    mb::RegisterGameClips(clips);
    const mb::ClipRef clip = clips.Get(name);
    for (auto _ : state) {
        clips.Register(clip);  // drops the samples made in the round before
        benchmark::DoNotOptimize(clips.SamplesOf(clip)->data());
    }
}
BENCHMARK_CAPTURE(BM_FirstPlayMakesTheSamples, click, std::string("click"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstPlayMakesTheSamples, day_ambience, std::string("day_ambience"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstPlayMakesTheSamples, puzzle_music, std::string("puzzle_music"))
    ->Unit(benchmark::kMillisecond);

}  // namespace
