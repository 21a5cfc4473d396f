// Every scene of the game, registered on a fresh engine.
#pragma once

#include "platform/engine/engine.h"

namespace mb {

// Registers every scene and template of the game.
void RegisterGameScenes(Engine& engine);

}  // namespace mb
