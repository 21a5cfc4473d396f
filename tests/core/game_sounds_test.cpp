// The game's clip list: every clip it plays is there, sounds and fits the mixer's range, and the
// main scene registers them the way the front end asked.
#include "core/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "yard/main_scene.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"

namespace mb {
namespace {

TEST(GameSounds, EveryClipIsAudibleBoundedAndRepeatable) {
    constexpr int RATE = 22050;
    ASSERT_FALSE(GameClipRecipes().empty());
    for (const NamedRecipe& r : GameClipRecipes()) {
        SCOPED_TRACE(r.name);
        auto clip = SynthesizeClip(r.name, r.recipe, RATE);
        EXPECT_EQ(clip->name, r.name);
        EXPECT_GT(clip->lengthSeconds, 0.01f);
        EXPECT_FLOAT_EQ(clip->lengthSeconds, RecipeLength(r.recipe));
        EXPECT_EQ(clip->samples->size(),
                  static_cast<size_t>(std::ceil(clip->lengthSeconds * RATE)));
        float peak = 0;
        bool bounded = true;
        for (float v : *clip->samples) {
            bounded = bounded && std::isfinite(v) && v >= -1 && v <= 1;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_TRUE(bounded);
        EXPECT_NEAR(peak, r.recipe.peak, 1e-3) << "the loudest sample sits at the recipe's peak";
        EXPECT_EQ(*SynthesizeClip(r.name, r.recipe, RATE)->samples, *clip->samples);
    }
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
        EXPECT_TRUE(h->samples->empty());
        EXPECT_FALSE(d->samples->empty());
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
        EXPECT_EQ(*clip->samples, *SynthesizeClip(r.name, r.recipe, RATE)->samples) << r.name;
    }
}

}  // namespace
}  // namespace mb
