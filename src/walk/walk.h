// The walk game, scene "Play": the cow walks a course of coins, stars and the owned animals and
// is steered by touch; its winnings reach the main scene through the settings store.
#pragma once

#include "platform/engine/engine.h"

namespace mb {

inline constexpr int WALK_BUILD_INDEX = 1;

// Registers the scene and its templates.
void RegisterWalkScene(Engine& engine);

}  // namespace mb
