// What every synthesized clip must be, whoever made its recipe: audible, inside the mixer's
// range with its loudest sample at the recipe's peak, as long as the recipe says, and the same
// at every synthesis.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/audio.h"

namespace mb {

inline void ExpectAudibleBoundedAndRepeatable(const std::vector<NamedRecipe>& recipes, int rate) {
    for (const NamedRecipe& r : recipes) {
        SCOPED_TRACE(r.name);
        auto clip = SynthesizeClip(r.name, r.recipe, rate);
        EXPECT_EQ(clip->name, r.name);
        EXPECT_GT(clip->lengthSeconds, 0.01f);
        EXPECT_FLOAT_EQ(clip->lengthSeconds, RecipeLength(r.recipe));
        EXPECT_EQ(clip->samples->size(),
                  static_cast<size_t>(std::ceil(clip->lengthSeconds * rate)));
        float peak = 0;
        bool bounded = true;
        for (float v : *clip->samples) {
            bounded = bounded && std::isfinite(v) && v >= -1 && v <= 1;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_TRUE(bounded);
        EXPECT_NEAR(peak, r.recipe.peak, 1e-3) << "the loudest sample sits at the recipe's peak";
        EXPECT_EQ(*SynthesizeClip(r.name, r.recipe, rate)->samples, *clip->samples);
    }
}

}  // namespace mb
