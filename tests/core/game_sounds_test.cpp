// The game's clip list: every clip it plays is there, sounds and fits the mixer's range, and the
// main scene registers them the way the front end asked.
#include "core/game_sounds.h"

#include <gtest/gtest.h>

#include "clip_checks.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "yard/main_scene.h"

namespace mb {
namespace {

TEST(GameSounds, EveryClipIsAudibleBoundedAndRepeatable) {
    constexpr int RATE = 22050;
    ASSERT_FALSE(GameClipRecipes().empty());
    ExpectAudibleBoundedAndRepeatable(GameClipRecipes(), RATE);
}

TEST(GameSounds, HeadlessRegistrationKeepsLengthsWithoutSamples) {
    AudioClips headless, desktop;
    desktop.withSamples = true;
    desktop.sampleRate = 8000;
    RegisterGameClips(headless);
    RegisterGameClips(desktop);
    EXPECT_EQ(headless.Count(), GameClipRecipes().size());
    EXPECT_EQ(desktop.Count(), GameClipRecipes().size());
    for (const char* name : {"click", "moo_kick", "buy", "level_up", "chicken_1", "rain", "bell",
                             "well_1", "egg_pop", "drink", "eat", "day_ambience", "wind"}) {
        SCOPED_TRACE(name);
        ClipRef h = headless.Get(name), d = desktop.Get(name);
        ASSERT_TRUE(h && d);
        EXPECT_TRUE(headless.SamplesOf(h)->empty());
        EXPECT_FALSE(desktop.SamplesOf(d)->empty());
        EXPECT_EQ(d->sampleRate, 8000);
        EXPECT_GT(h->lengthSeconds, 0);
        EXPECT_EQ(h->lengthSeconds, d->lengthSeconds);
    }
}

// The desktop only says it wants samples; the scene registration brings the game's own clips.
TEST(GameSounds, TheMainSceneRegistersTheClipsAsTheFrontEndAsked) {
    constexpr int RATE = 8000;
    Engine engine;
    AudioClips& clips = engine.Module<AudioClips>();
    clips.withSamples = true;
    clips.sampleRate = RATE;
    RegisterMainScene(engine);
    ASSERT_EQ(clips.Count(), GameClipRecipes().size());
    for (const NamedRecipe& r : GameClipRecipes()) {
        ClipRef clip = clips.Get(r.name);
        ASSERT_TRUE(clip) << r.name;
        EXPECT_EQ(clip->sampleRate, RATE) << r.name;
        EXPECT_EQ(*clips.SamplesOf(clip), *SynthesizeClip(r.name, r.recipe, RATE)->samples)
            << r.name;
    }
}

}  // namespace
}  // namespace mb
