// The egg game's scene, "Egg": built in code and registered with the engine.
#pragma once

#include "platform/engine/engine.h"

namespace mb {

inline constexpr int EGG_BUILD_INDEX = 3;

// Registers the scene and its templates.
void RegisterEggScene(Engine& engine);

}  // namespace mb
