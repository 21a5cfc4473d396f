// The game's sounds: a synthesis recipe for every clip it plays.
#pragma once

#include <vector>

#include "platform/engine/audio.h"

namespace mb {

// Recipes for every clip the game plays. Lists of variants are named "<name>_1", "<name>_2", ...
const std::vector<NamedRecipe>& GameClipRecipes();
// Registers every game clip; headless only their lengths are known, and a front end that asked
// `clips` for samples gets playable ones.
void RegisterGameClips(AudioClips& clips);

}  // namespace mb
