/*
 * Plays a synthesized looping tone through a real SDL audio device that records to disk, then
 * reads the recording back and checks its level. A second case checks that the dummy driver leaves
 * playback closed. SDL picks its driver from environment variables, so each test sets them before
 * it opens the device.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/sdl/sdl_audio.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
  public:
    // The keys are kept as bare pointers and must outlive this object, as string literals do. The
    // old value is copied, since setenv may invalidate what getenv returned.
    ScopedEnv(std::initializer_list<std::pair<const char*, std::string>> vars) {
        for (auto& [k, v] : vars) {
            const char* old = std::getenv(k);
            saved_.push_back({k, old ? std::optional<std::string>(old) : std::nullopt});
            setenv(k, v.c_str(), 1);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist, so it is removed again rather than
        // set to an empty string.
        for (auto& [k, v] : saved_) v ? setenv(k, v->c_str(), 1) : unsetenv(k);
    }

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(SdlAudio, DeviceCallbackPlaysTheMixedVoices) {
    // SDL's "disk" driver is a real device that writes what it is fed to a file.
    const fs::path out = fs::temp_directory_path() / ("mb-audio-" + std::to_string(getpid()));
    ScopedEnv env{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", out.string()}};

    Engine engine;
    ClipRecipe tone{{ToneSegment{.duration = 1.0f, .wave = Wave::Square, .startHz = 440}}, 0.5f};
    auto& source = engine.CreateObject("speaker").AddComponent<AudioSource>(
        SynthesizeClip("tone", tone, SdlAudio::SAMPLE_RATE), /*loops=*/true);
    source.Play();
    engine.RunFrame(1.0f / 60);
    auto& system = engine.Module<AudioSystem>();
    ASSERT_EQ(system.VoiceCount(), 1u);

    SdlAudio audio;
    ASSERT_TRUE(audio.Open(system));
    EXPECT_EQ(audio.SampleRate(), SdlAudio::SAMPLE_RATE);
    // SDL pulls samples on its own thread; the test only has to leave it time.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    audio.Close();
    EXPECT_FALSE(audio.IsOpen());

    std::ifstream in(out, std::ios::binary);
    std::vector<float> samples;
    // A trailing piece shorter than one float fails the read and is dropped.
    for (float f; in.read(reinterpret_cast<char*>(&f), sizeof f);) samples.push_back(f);
    fs::remove(out);
    ASSERT_GE(samples.size(), 1024u) << "the device never asked for samples";
    float peak = 0;
    for (float f : samples) {
        ASSERT_TRUE(std::isfinite(f));
        peak = std::max(peak, std::fabs(f));
    }
    EXPECT_NEAR(peak, 0.5f, 0.05f) << "mono float samples at the clip's level";
}

TEST(SdlAudio, DummyDriverRunsSilent) {
    ScopedEnv env{{"SDL_AUDIODRIVER", "dummy"}};
    Engine engine;
    SdlAudio audio;
    EXPECT_FALSE(audio.Open(engine.Module<AudioSystem>()));
    EXPECT_FALSE(audio.IsOpen());
}

}  // namespace
}  // namespace mb
