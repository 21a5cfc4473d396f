#include <gtest/gtest.h>

#include "clip_checks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Runs a hook in the next Update, so plays happen inside a frame as game code does them.
class Driver : public Component {
  public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

ClipRef MakeClip(std::string name, float seconds, int rate = 0, float value = 0) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->lengthSeconds = seconds;
    clip->sampleRate = rate;
    clip->samples = std::make_shared<std::vector<float>>(
        static_cast<size_t>(std::lround(seconds * rate)), value);
    return clip;
}

struct AudioTest : ::testing::Test {
    Engine engine;
    AudioSystem& audio = engine.Module<AudioSystem>();
    GameObject& speaker = engine.CreateObject("Speaker");
    AudioSource& source = speaker.AddComponent<AudioSource>();
    Driver& driver = speaker.AddComponent<Driver>();
    ClipRef kick = MakeClip("kick", 0.5f);
    ClipRef drink = MakeClip("drink", 1.0f);

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(FRAME);
    }
    // Runs one frame whose Update does `fn`.
    void InFrame(std::function<void()> fn) {
        driver.onUpdate = std::move(fn);
        Frames(1);
    }
};

// --- Playing ---

TEST_F(AudioTest, OneShotsOverlapAreRecordedAndStopCutsThemAll) {
    Frames(3);
    InFrame([&] { source.PlayOneShot(kick); });
    const double kickTime = engine.Time();
    Frames(9);
    InFrame([&] { source.PlayOneShot(drink, 0.5f); });
    const double drinkTime = engine.Time();

    EXPECT_EQ(audio.VoiceCount(), 2u);
    EXPECT_FALSE(source.IsPlaying()) << "one-shots are not the source's own clip";
    ASSERT_EQ(audio.History().size(), 2u);
    const PlayedSound& first = audio.History()[0];
    const PlayedSound& second = audio.History()[1];
    EXPECT_EQ(first.clip, "kick");
    EXPECT_EQ(first.source, "Speaker");
    EXPECT_FLOAT_EQ(first.volume, 1.0f);
    EXPECT_DOUBLE_EQ(first.time, kickTime);
    EXPECT_TRUE(first.oneShot);
    EXPECT_EQ(second.clip, "drink");
    EXPECT_FLOAT_EQ(second.volume, 0.5f);
    EXPECT_DOUBLE_EQ(second.time, drinkTime);
    EXPECT_EQ(audio.LastPlayed()->clip, "drink");

    // The kick (0.5 s) ends by itself while the drink goes on; Stop then cuts the drink.
    Frames(25);
    EXPECT_EQ(audio.VoiceCount(), 1u);
    EXPECT_EQ(audio.Voices().at(0).clip, "drink");
    source.Stop();
    EXPECT_EQ(audio.VoiceCount(), 0u);
    EXPECT_EQ(audio.PlayedCount(), 2u) << "stopping adds no record";
}

TEST_F(AudioTest, OwnClipPlaysForItsLengthUnlessLooping) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        source.Stop();
        source.clip = kick;  // 0.5 s = 30 frames
        source.loop = loop;
        InFrame([&] { source.Play(); });
        EXPECT_TRUE(source.IsPlaying());
        Frames(29);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_NEAR(source.PlaybackTime(), 29 * FRAME, 1e-4);
        Frames(2);
        EXPECT_EQ(source.IsPlaying(), loop);
        Frames(90);
        EXPECT_EQ(source.IsPlaying(), loop);
        if (loop) {
            EXPECT_LT(source.PlaybackTime(), 0.5f) << "a loop wraps to its start";
        }
    }
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, PlayAgainRestartsTheClipInsteadOfLayeringIt) {
    source.clip = drink;
    InFrame([&] { source.Play(); });
    Frames(30);
    InFrame([&] { source.PlayOneShot(kick); });
    InFrame([&] { source.Play(); });
    Frames(1);
    EXPECT_EQ(audio.VoiceCount(), 2u) << "one own clip and the one-shot";
    EXPECT_NEAR(source.PlaybackTime(), FRAME, 1e-4);
    // A new clip replaces the old one from its start.
    source.clip = kick;
    InFrame([&] { source.Play(); });
    EXPECT_EQ(audio.VoiceCount(), 2u);
    EXPECT_EQ(source.PlaybackTime(), 0.0f);
}

TEST_F(AudioTest, SourceSwitchedOffNeitherPlaysNorKeepsPlaying) {
    GameObject& parent = engine.CreateObject("Yard");
    speaker.GetTransform().SetParent(&parent.GetTransform());
    struct Case {
        const char* name;
        std::function<void(bool on)> set;
    };
    const Case cases[] = {
        {"component disabled", [&](bool on) { source.SetEnabled(on); }},
        {"object inactive", [&](bool on) { speaker.SetActive(on); }},
        {"parent inactive", [&](bool on) { parent.SetActive(on); }},
    };
    source.clip = drink;
    source.loop = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio.ClearHistory();
        c.set(false);
        source.Play();
        source.PlayOneShot(kick);
        Frames(1);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(audio.VoiceCount(), 0u);
        EXPECT_TRUE(audio.History().empty());

        c.set(true);
        InFrame([&] {
            source.Play();
            source.PlayOneShot(kick);
        });
        EXPECT_EQ(audio.VoiceCount(), 2u);
        c.set(false);
        EXPECT_EQ(audio.VoiceCount(), 0u) << "switching off stops its sounds";
        c.set(true);
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheSourceComesOn) {
    GameObject& ambience = engine.CreateObject("Ambience");
    ambience.SetActive(false);
    auto& loop = ambience.AddComponent<AudioSource>(drink, true);
    loop.playOnAwake = true;
    Frames(1);
    EXPECT_FALSE(loop.IsPlaying());
    ambience.SetActive(true);
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_EQ(audio.LastPlayed()->source, "Ambience");
}

TEST_F(AudioTest, DestroyedSourceFallsSilent) {
    source.clip = drink;
    InFrame([&] {
        source.Play();
        source.PlayOneShot(kick);
    });
    engine.Destroy(speaker);
    Frames(1);
    EXPECT_EQ(audio.VoiceCount(), 0u);
}

// --- Volume ---

TEST_F(AudioTest, RecordedVolumeIsSourceTimesScaleTimesMasterAndMutedStillRecords) {
    struct Case {
        float volume;
        bool mute;
        float scale;
        float master;
        float expected;
    };
    const Case cases[] = {
        {1, false, 1, 1, 1},    {0.5f, false, 0.5f, 1, 0.25f}, {1, true, 1, 1, 0},
        {0, false, 1, 1, 0},    {1, false, 1, 0, 0},           {0.8f, false, 1, 0.5f, 0.4f},
        {1.5f, false, 1, 1, 1},  // volume is clamped to 0..1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.volume << " mute " << c.mute << " x" << c.scale
                                          << " master " << c.master);
        source.Stop();
        source.volume = c.volume;
        source.mute = c.mute;
        audio.volume = c.master;
        InFrame([&] { source.PlayOneShot(kick, c.scale); });
        ASSERT_TRUE(audio.LastPlayed());
        EXPECT_NEAR(audio.LastPlayed()->volume, c.expected, 1e-6);
        ASSERT_EQ(audio.VoiceCount(), 1u) << "a silent play still runs its course";
        EXPECT_NEAR(audio.Voices()[0].gain, c.expected, 1e-6);
    }
}

TEST_F(AudioTest, VolumeChangeReachesSoundsAlreadyPlayingInTheSameFrame) {
    source.clip = drink;
    source.loop = true;
    InFrame([&] {
        source.Play();
        source.PlayOneShot(kick);
    });
    // A sound switch turned off during Update silences what plays before the frame ends.
    InFrame([&] { source.volume = 0; });
    for (const VoiceInfo& v : audio.Voices()) EXPECT_EQ(v.gain, 0.0f) << v.clip;
    EXPECT_TRUE(source.IsPlaying());
    InFrame([&] { source.volume = 1; });
    for (const VoiceInfo& v : audio.Voices()) EXPECT_EQ(v.gain, 1.0f) << v.clip;
}

TEST_F(AudioTest, PausedListenerHoldsVoicesAndSilencesTheMix) {
    auto tone = MakeClip("tone", 0.5f, 100, 0.5f);
    source.clip = tone;
    InFrame([&] { source.Play(); });
    Frames(5);
    audio.paused = true;
    Frames(1);
    const float held = source.PlaybackTime();
    Frames(60);
    EXPECT_TRUE(source.IsPlaying()) << "past its length, but paused";
    EXPECT_EQ(source.PlaybackTime(), held);
    float out[4] = {1, 1, 1, 1};
    audio.MixInto(out, 4, 100);
    for (float v : out) EXPECT_EQ(v, 0.0f);

    audio.paused = false;
    Frames(1);
    audio.MixInto(out, 4, 100);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    Frames(30);
    EXPECT_FALSE(source.IsPlaying());
}

// --- Mixing ---

TEST_F(AudioTest, MixSumsVoicesAtTheirGainAndClamps) {
    struct Case {
        float a, b, volume, expected;
    };
    const Case cases[] = {
        {0.3f, 0.4f, 1, 0.7f},
        {0.3f, 0.4f, 0.5f, 0.35f},
        {0.7f, 0.7f, 1, 1.0f},
        {-0.7f, -0.7f, 1, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " + " << c.b << " at " << c.volume);
        source.Stop();
        source.volume = c.volume;
        source.clip = MakeClip("a", 1, 100, c.a);
        InFrame([&] {
            source.Play();
            source.PlayOneShot(MakeClip("b", 1, 100, c.b));
        });
        float out[8];
        audio.MixInto(out, 8, 100);
        for (float v : out) EXPECT_NEAR(v, c.expected, 1e-6);
    }
}

TEST_F(AudioTest, MixResamplesAndEndsAtTheClipEnd) {
    // A 4-sample ramp at 100 Hz mixed at 200 Hz: every other sample lies halfway between.
    auto ramp = std::make_shared<AudioClip>();
    ramp->name = "ramp";
    ramp->lengthSeconds = 0.04f;
    ramp->sampleRate = 100;
    ramp->samples =
        std::make_shared<std::vector<float>>(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
    InFrame([&] { source.PlayOneShot(ramp); });
    float out[10];
    audio.MixInto(out, 10, 200);
    const float expected[10] = {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.2f, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[i], expected[i], 1e-6) << i;
    audio.MixInto(out, 4, 200);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], 0.0f) << "a finished clip does not start over";
}

// --- Clips ---

TEST(AudioClips, UnknownNameIsNullAndLoggedOnce) {
    std::vector<std::string> lines;
    LogSink previous = SetLogSink([&](const std::string& l) { lines.push_back(l); });
    AudioClips clips;
    clips.Register(MakeClip("moo", 1));
    EXPECT_EQ(clips.Get("moo")->name, "moo");
    EXPECT_EQ(clips.Get("oink"), nullptr);
    EXPECT_EQ(clips.Get("oink"), nullptr);
    SetLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("oink"), std::string::npos);
}

TEST(Synth, LengthFollowsSegmentsInOrderOrWherePlaced) {
    ClipRecipe r;
    r.segments = {{.duration = 0.2f}, {.duration = 0.3f}};
    EXPECT_FLOAT_EQ(RecipeLength(r), 0.5f);
    r.segments.push_back({.duration = 0.1f, .at = 0.1f});  // overlaps the first two
    EXPECT_FLOAT_EQ(RecipeLength(r), 0.5f);
    r.segments.push_back({.duration = 0.25f});  // follows the placed one
    EXPECT_FLOAT_EQ(RecipeLength(r), 0.5f);
    r.segments.push_back({.duration = 0.5f, .at = 0.6f});
    EXPECT_FLOAT_EQ(RecipeLength(r), 1.1f);

    auto clip = SynthesizeClip("chord", r, 1000);
    EXPECT_EQ(clip->samples->size(), 1100u);
    // Silence between 0.5 s and 0.6 s, where no segment sounds.
    for (size_t i = 505; i < 595; ++i) EXPECT_EQ((*clip->samples)[i], 0.0f) << i;
}

// As a front end with a sound device asks for them.
void WantSamples(AudioClips& clips, int rate) {
    clips.withSamples = true;
    clips.sampleRate = rate;
}

// Recipes covering each wave, glide, vibrato,
// tremolo, noise mix, filter and placed segment.
std::vector<NamedRecipe> TestRecipes() {
    const Wave waves[] = {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw, Wave::Noise};
    std::vector<NamedRecipe> recipes;
    for (int i = 0; i < 24; ++i) {
        const float hz = 200.0f + 70.0f * static_cast<float>(i);
        ToneSegment first{.duration = 0.05f + 0.01f * static_cast<float>(i % 7),
                          .wave = waves[i % 5],
                          .startHz = hz,
                          .endHz = i % 2 ? 0 : hz * 1.5f,
                          .sustain = 0.4f,
                          .vibratoHz = i % 3 ? 0.0f : 6.0f,
                          .vibratoDepth = 0.02f,
                          .tremoloHz = i % 4 ? 0.0f : 20.0f,
                          .tremoloDepth = 0.5f,
                          .noise = i % 5 == 1 ? 0.3f : 0.0f,
                          .lowpassHz = i % 2 ? 1500.0f : 0.0f};
        ToneSegment echo{.duration = 0.04f, .startHz = hz * 2, .gain = 0.5f, .at = 0.02f};
        recipes.push_back({"tone_" + std::to_string(i),
                           ClipRecipe{{first, echo}, 0.4f + 0.02f * static_cast<float>(i)}});
    }
    return recipes;
}

TEST(Synth, EveryClipIsAudibleBoundedAndRepeatable) {
    constexpr int RATE = 22050;
    ExpectAudibleBoundedAndRepeatable(TestRecipes(), RATE);
}

TEST(Synth, RegistrationGivesLengthsAndMakesNoSamplesUntilAsked) {
    const std::vector<NamedRecipe> recipes = TestRecipes();
    AudioClips headless, desktop;
    WantSamples(desktop, 8000);
    RegisterRecipes(headless, recipes);
    RegisterRecipes(desktop, recipes);
    EXPECT_EQ(headless.Count(), recipes.size());
    EXPECT_EQ(desktop.Count(), recipes.size());
    for (const NamedRecipe& r : recipes) {
        SCOPED_TRACE(r.name);
        ClipRef h = headless.Get(r.name), d = desktop.Get(r.name);
        ASSERT_TRUE(h && d);
        EXPECT_TRUE(h->samples->empty());
        EXPECT_TRUE(d->samples->empty()) << "nothing is made before it plays";
        EXPECT_EQ(d->sampleRate, 8000);
        EXPECT_GT(h->lengthSeconds, 0);
        EXPECT_EQ(h->lengthSeconds, d->lengthSeconds);
        EXPECT_TRUE(headless.SamplesOf(h)->empty()) << "headless never makes samples";
    }
    EXPECT_EQ(desktop.CachedBytes(), 0u);
    EXPECT_EQ(headless.CachedBytes(), 0u);
}

TEST(Synth, SamplesMadeOnFirstAskAreTheRecipesAndKept) {
    constexpr int RATE = 8000;
    const std::vector<NamedRecipe> recipes = TestRecipes();
    AudioClips clips;
    WantSamples(clips, RATE);
    clips.cacheBytes = size_t{1} << 30;  // all of them
    RegisterRecipes(clips, recipes);
    size_t bytes = 0;
    for (const NamedRecipe& r : recipes) {
        SCOPED_TRACE(r.name);
        const Samples made = clips.SamplesOf(clips.Get(r.name));
        EXPECT_EQ(*made, *SynthesizeClip(r.name, r.recipe, RATE)->samples);
        EXPECT_EQ(clips.SamplesOf(clips.Get(r.name)), made) << "made once, then kept";
        bytes += made->size() * sizeof(float);
    }
    EXPECT_EQ(clips.CachedBytes(), bytes);
}

TEST(Synth, CacheKeepsTheRecentlyPlayedWithinItsBound) {
    constexpr int RATE = 8000;
    const std::vector<NamedRecipe> recipes = TestRecipes();
    AudioClips clips;
    WantSamples(clips, RATE);
    RegisterRecipes(clips, recipes);
    auto bytesOf = [&](size_t i) {
        return static_cast<size_t>(std::ceil(clips.Get(recipes[i].name)->lengthSeconds * RATE)) *
               sizeof(float);
    };
    clips.cacheBytes = bytesOf(0) + bytesOf(1) + bytesOf(2);  // room for the first three
    const Samples first = clips.SamplesOf(clips.Get(recipes[0].name));
    clips.SamplesOf(clips.Get(recipes[1].name));
    clips.SamplesOf(clips.Get(recipes[2].name));
    EXPECT_EQ(clips.SamplesOf(clips.Get(recipes[0].name)), first) << "played again: the newest";
    clips.SamplesOf(clips.Get(recipes[3].name));  // drops the least recently played: [1]
    EXPECT_LE(clips.CachedBytes(), clips.cacheBytes);
    EXPECT_EQ(clips.SamplesOf(clips.Get(recipes[0].name)), first) << "kept";
    for (const NamedRecipe& r : recipes) clips.SamplesOf(clips.Get(r.name));
    EXPECT_LE(clips.CachedBytes(), clips.cacheBytes);
    EXPECT_GT(clips.CachedBytes(), 0u);
    // Made again when it is asked for after being dropped, the same as before.
    EXPECT_NE(clips.SamplesOf(clips.Get(recipes[0].name)), first);
    EXPECT_EQ(*clips.SamplesOf(clips.Get(recipes[0].name)), *first);

    // A clip larger than the whole bound still plays, alone in the cache.
    clips.cacheBytes = 1;
    EXPECT_FALSE(clips.SamplesOf(clips.Get(recipes[5].name))->empty());
    EXPECT_EQ(clips.CachedBytes(), bytesOf(5));
}

TEST(Synth, AReplacedClipAndTheOldOneEachPlayTheirOwnSamples) {
    AudioClips clips;
    WantSamples(clips, 8000);
    ClipRecipe high{{{.duration = 0.1f, .startHz = 2000}}};
    ClipRecipe low{{{.duration = 0.2f, .startHz = 100}}};
    RegisterRecipes(clips, {{"tone", high}});
    const ClipRef old = clips.Get("tone");
    const Samples before = clips.SamplesOf(old);
    RegisterRecipes(clips, {{"tone", low}});
    EXPECT_EQ(clips.CachedBytes(), 0u);
    const Samples now = clips.SamplesOf(clips.Get("tone"));
    EXPECT_EQ(*now, *SynthesizeClip("tone", low, 8000)->samples);
    // A source that still holds the old clip plays the old sound, and the new one's is not lost.
    EXPECT_EQ(*clips.SamplesOf(old), *before);
    EXPECT_EQ(*clips.SamplesOf(clips.Get("tone")), *now);
}

// Through the real path: a source's first play makes the clip's samples and the mixer sounds
// them; a clip never played is never made; a voice keeps its samples when the cache drops them.
TEST_F(AudioTest, FirstPlayMakesTheSamplesAndAVoiceOutlivesTheCache) {
    constexpr int RATE = 8000;
    AudioClips& clips = engine.Module<AudioClips>();
    WantSamples(clips, RATE);
    ClipRecipe hum{{{.duration = 1.0f, .startHz = 220}}};
    ClipRecipe beep{{{.duration = 0.5f, .startHz = 880}}};
    RegisterRecipes(clips, {{"hum", hum}, {"beep", beep}});
    EXPECT_EQ(clips.CachedBytes(), 0u);

    source.clip = clips.Get("hum");
    source.loop = true;
    InFrame([&] { source.Play(); });
    EXPECT_EQ(clips.CachedBytes(), RATE * sizeof(float)) << "only the clip that played";
    clips.cacheBytes = 1;
    InFrame([&] { source.PlayOneShot(clips.Get("beep")); });  // drops hum's from the cache
    EXPECT_EQ(clips.CachedBytes(), RATE / 2 * sizeof(float));

    std::vector<float> out(RATE / 4);
    audio.MixInto(out.data(), static_cast<int>(out.size()), RATE);
    const auto want = SynthesizeClip("hum", hum, RATE)->samples;
    const auto beeps = SynthesizeClip("beep", beep, RATE)->samples;
    for (size_t i = 0; i < out.size(); i += 97)
        EXPECT_NEAR(out[i], std::clamp((*want)[i] + (*beeps)[i], -1.0f, 1.0f), 1e-5) << i;
}

}  // namespace
}  // namespace mb
