/*
 * Plays clips through a CharacterAudioManager on a bare engine, without the main scene, and reads
 * the outcome back from the engine's AudioSystem. Short sounds go to one source as overlapping
 * one-shots, while the day and night ambience share a second, looping source. Voices() tells what
 * sounds now, and History() and LastPlayed() tell what was started. Time moves only when a test
 * runs frames, so the tests run at least one between a change and a look at the voices.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/character_audio_manager.h"
#include "core/game_sounds.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"

namespace mb {
namespace {

// The fixed step of each frame, also used below as the unit for timing tolerances.
constexpr float FRAME = 1.0f / 60.0f;

// The members are initialised in the order they are declared, and each relies on those above it:
// the engine first, then its modules, then the root object with the manager and the two sources.
// Reordering them would use references before they are bound.
struct CharacterAudioTest : ::testing::Test {
    Engine engine;
    AudioSystem& audio = engine.Module<AudioSystem>();
    AudioClips& clips = engine.Module<AudioClips>();
    GameObject& root = engine.CreateObject("Audio_Manager");
    CharacterAudioManager& manager = root.AddComponent<CharacterAudioManager>();
    AudioSource& effects = root.CreateChild("Audio_Src").AddComponent<AudioSource>();
    AudioSource& ambience = root.CreateChild("Audio_Intro").AddComponent<AudioSource>();

    // The clips are registered before UseDefaultClips takes them from the same set. The ambience
    // source gets its loop flag and level here, since no scene sets them up.
    CharacterAudioTest() {
        RegisterGameClips(clips);
        manager.audioSrc = &effects;
        manager.audioSrcIntroLoop = &ambience;
        ambience.loop = true;
        ambience.volume = CharacterAudioManager::VOLUME_AMBIENCE;
        manager.UseDefaultClips(clips);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(FRAME);
    }
    // Runs whole frames until the engine's clock reaches the end. The 1e-9 keeps a rounding error
    // in the summed steps from adding one frame too many.
    void Seconds(double s) {
        const double end = engine.Time() + s;
        while (engine.Time() < end - 1e-9) engine.RunFrame(FRAME);
    }
    // Keeps the order of Voices(), which the overlap test relies on when it reads the earlier
    // sound at index 0.
    std::vector<VoiceInfo> VoicesOf(const std::string& source) const {
        std::vector<VoiceInfo> out;
        for (const VoiceInfo& v : audio.Voices())
            if (v.source == source) out.push_back(v);
        return out;
    }
    // Counts starts, not sounds still playing, so a clip that has already ended or was stopped is
    // included.
    int PlaysOf(const std::string& clip) const {
        int n = 0;
        for (const PlayedSound& p : audio.History()) n += p.clip == clip;
        return n;
    }
};

TEST_F(CharacterAudioTest, DefaultClipsFillEveryFieldFromTheEngineSet) {
    // Pairs each field with the clip name it must hold, so two swapped fields fail by name.
    const std::map<std::string, ClipRef> single = {
        {"day_ambience", manager.audioDay},
        {"night_ambience", manager.audioNight},
        {"click", manager.audioClick},
        {"moo_kick", manager.audioKick},
        {"drink", manager.audioDrink},
        {"eat", manager.audioEat},
        {"buy", manager.audioBuy},
        {"windmill", manager.audioWindmill},
        {"level_up", manager.audioLevelUp},
        {"chicken_hit", manager.audioChicken},
        {"chicken_hit_ground", manager.audioChickenHitTheGround},
    };
    for (const auto& [name, clip] : single) {
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->lengthSeconds, 0.0f) << name;
    }
    const std::map<std::string, std::vector<ClipRef>> lists = {
        {"moo_tickle", manager.audiosTickle},
        {"moo_head", manager.audiosHead},
        {"moo_stumble", manager.audiosLegs},
        {"milk", manager.audioIncommingMilk},
    };
    for (const auto& [stem, list] : lists) {
        // At least two clips, so that a random pick has a choice.
        ASSERT_GE(list.size(), 2u) << stem;
        for (size_t i = 0; i < list.size(); ++i) {
            ASSERT_NE(list[i], nullptr);
            // The names count from 1 while the index counts from 0: the first milk clip is milk_1.
            EXPECT_EQ(list[i]->name, stem + "_" + std::to_string(i + 1));
        }
    }
    EXPECT_EQ(manager.audioIncommingMilk.size(), 3u);
}

// Drinking right after a kick: both sound together on the one source, and the drinking's end
// (Stop) also cuts the kick that is still sounding.
TEST_F(CharacterAudioTest, OneShotsOverlapOnTheEffectsSourceAndStopCutsThemAll) {
    Frames(2);
    // A bool as second argument sets the source's loop flag; a float in the same place is a delay
    // in seconds, as in the next test.
    manager.Play(manager.audioKick, true);
    EXPECT_TRUE(effects.loop);
    // Six frames are 0.1 s, short enough for the kick to be still sounding when the drinking
    // starts.
    Frames(6);
    manager.Play(manager.audioDrink);
    EXPECT_FALSE(effects.loop) << "Play(clip) switches looping off";
    Frames(1);

    const auto voices = VoicesOf("Audio_Src");
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].clip, "moo_kick");
    EXPECT_EQ(voices[1].clip, "drink");
    for (const VoiceInfo& v : voices) EXPECT_TRUE(v.oneShot);
    EXPECT_TRUE(VoicesOf("Audio_Intro").empty());

    manager.Stop();
    Frames(1);
    EXPECT_TRUE(VoicesOf("Audio_Src").empty());
}

// Stop cuts what sounds but leaves a waiting play alone. The waits add up around the 1.5 s mark:
// 0.5 + 0.9 = 1.4 s, still nothing, then 0.2 more makes 1.6 s, and the clip has played once.
TEST_F(CharacterAudioTest, DelayedPlayWaitsItsSecondsAndSurvivesStop) {
    Frames(1);
    const double asked = engine.Time();
    manager.Play(manager.audioDrink, 1.5f);
    Seconds(0.5);
    manager.Stop();
    Seconds(0.9);
    EXPECT_EQ(PlaysOf("drink"), 0);
    Seconds(0.2);
    ASSERT_EQ(PlaysOf("drink"), 1);
    const PlayedSound played = audio.LastPlayed().value();
    // A due sound can start only when a frame runs, so it may be up to one frame off.
    EXPECT_NEAR(played.time - asked, 1.5, FRAME + 1e-6);
    EXPECT_TRUE(played.oneShot);
    EXPECT_EQ(played.source, "Audio_Src");
}

TEST_F(CharacterAudioTest, ClipListPicksUniformlyAtRandom) {
    // The fixed seed makes the draws the same on each run.
    engine.Module<Runtime>().random.Seed(7);
    std::map<std::string, int> picks;
    constexpr int DRAWS = 3000;
    for (int i = 0; i < DRAWS; ++i) {
        manager.Play(manager.audioIncommingMilk);
        picks[audio.LastPlayed()->clip]++;
        // Stopping after each draw keeps 3000 one-shots from piling up on the source, as no frame
        // runs in this loop.
        manager.Stop();
    }
    ASSERT_EQ(picks.size(), 3u);
    // The expected count is 1000 for each clip. Its standard deviation is about 26, the root of
    // 3000 * 1/3 * 2/3, so 120 is a wide margin for a fair pick yet still catches a skewed one.
    for (const auto& [clip, count] : picks) EXPECT_NEAR(count, DRAWS / 3, 120) << clip;

    const uint64_t before = audio.PlayedCount();
    manager.Play(std::vector<ClipRef>{});
    EXPECT_EQ(audio.PlayedCount(), before) << "an empty list plays nothing";
}

TEST_F(CharacterAudioTest, AmbienceLoopsUntilTheOtherReplacesIt) {
    Frames(1);
    manager.PlayDayIntro();
    // Two and a half lengths take the clip past its end twice, so a source that did not loop would
    // be silent by now.
    Seconds(manager.audioDay->lengthSeconds * 2.5);
    EXPECT_TRUE(ambience.IsPlaying());
    EXPECT_EQ(ambience.clip, manager.audioDay);

    manager.PlayNightIntro();
    Frames(2);
    EXPECT_EQ(ambience.clip, manager.audioNight);
    // The day clip was in the middle of a round, so a swap that kept the position would show far
    // more than three frames.
    EXPECT_LT(ambience.PlaybackTime(), 3 * FRAME) << "the night ambience starts from its start";
    const auto voices = VoicesOf("Audio_Intro");
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "night_ambience");
    EXPECT_TRUE(voices[0].loop);
    EXPECT_TRUE(VoicesOf("Audio_Src").empty()) << "the ambience never uses the effects source";
}

// The sound switch silences what already sounds and everything played after, and restores the
// two levels when switched back on.
TEST_F(CharacterAudioTest, SoundSwitchSilencesBothSourcesAtOnce) {
    Frames(1);
    manager.PlayDayIntro();
    manager.Play(manager.audioLevelUp);
    Frames(1);

    // True means silent here, and false brings the sound back.
    manager.ApplySoundSetting(true);
    Frames(1);
    for (const VoiceInfo& v : audio.Voices()) EXPECT_FLOAT_EQ(v.gain, 0.0f) << v.clip;
    manager.Play(manager.audioClick);
    // A muted sound is still started and recorded, just at volume 0.
    EXPECT_FLOAT_EQ(audio.LastPlayed()->volume, 0.0f);
    manager.PlayNightIntro();
    EXPECT_FLOAT_EQ(audio.LastPlayed()->volume, 0.0f);

    manager.ApplySoundSetting(false);
    manager.Play(manager.audioClick);
    EXPECT_FLOAT_EQ(audio.LastPlayed()->volume, CharacterAudioManager::VOLUME_ONE_SHOT);
    Frames(1);
    // This is the night ambience started while muted: it kept running in silence and comes back at
    // its own level without a new call.
    const auto loop = VoicesOf("Audio_Intro");
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_FLOAT_EQ(loop[0].gain, CharacterAudioManager::VOLUME_AMBIENCE);
}

TEST_F(CharacterAudioTest, MissingSourcesOrClipsPlayNothing) {
    // Empty handles stand for sources that were not set; each call below has to do nothing rather
    // than fail.
    manager.audioSrc = Handle<AudioSource>();
    manager.audioSrcIntroLoop = Handle<AudioSource>();
    manager.Play(manager.audioKick);
    manager.Play(manager.audiosHead);
    manager.PlayDayIntro();
    manager.Stop();
    manager.ApplySoundSetting(true);
    Frames(1);
    EXPECT_EQ(audio.PlayedCount(), 0u);

    // With the effects source back in place, the missing clip is the one reason left for silence.
    manager.audioSrc = &effects;
    manager.Play(ClipRef{});
    EXPECT_EQ(audio.PlayedCount(), 0u);
}

}  // namespace
}  // namespace mb
