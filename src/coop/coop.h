// The chicken coop: nine nests, the chickens that lay in them in real time, the eggs taken from
// them and their sale. A side scene of its own on core and ui; it meets the rest of the game only
// through the settings store and goes home by loading the main scene.
#pragma once

#include <string_view>

#include "platform/engine/engine.h"

namespace mb {

inline constexpr std::string_view COOP_SCENE = "Coop";
inline constexpr int COOP_SCENE_BUILD_INDEX = 2;

// Registers the scene, its templates and, when none are there yet, the game's clips.
void RegisterCoopScene(Engine& engine);

}  // namespace mb
