// A small scene for testing the engine and the driver before any game scene exists: a camera over
// a ground plane, a crate to tap, a ball that drops onto the ground, a lamp with an animator and a
// canvas with buttons (one lying over the crate's screen position) and a name field.
// What happens is written to the store: "Last_Button", "Presses" (never saved by itself),
// "Last_Hit", "Ball_Hits", "Name"; "Button_Save" saves.
#pragma once

#include "platform/engine/engine.h"

namespace mb {

inline constexpr const char* TEST_YARD_SCENE = "TestYard";

void RegisterTestYardScene(Engine& engine);

}  // namespace mb
