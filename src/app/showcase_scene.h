// A scene that shows everything the renderer can draw: each mesh primitive in a small farmyard,
// blob shadows, particles, and a canvas with panels, radial meters, a slider, buttons, rich text,
// an input field, a raw image and every icon. `./dev play` opens it until the game's own main
// scene exists; render tests and the renderer benchmark draw it.
#pragma once

#include "platform/engine/engine.h"

namespace mb {

inline constexpr const char* SHOWCASE_SCENE = "Showcase";
inline constexpr const char* SHOWCASE_BUTTON = "Button_Showcase";
inline constexpr const char* SHOWCASE_STATUS = "Text_Status";
inline constexpr const char* SHOWCASE_PRESSED_TEXT = "Pressed!";

// Registers "Showcase" (at build index 0 when it is the only scene, e.g. in render tests).
void RegisterShowcaseScene(Engine& engine, int buildIndex = 0);

}  // namespace mb
