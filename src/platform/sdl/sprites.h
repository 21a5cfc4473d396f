// The named sprites an Image can show, drawn from shapes in code: panels ("rounded"), "circle",
// "ring", and the game's icons (coin, water, food, ...). Shapes take the image colour; icons keep
// their own palette, multiplied by the image colour, and always keep their square shape.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/sdl/render_shapes.h"

namespace mb {

// Corner radius of "rounded" panels, in reference units (capped at half the shorter side).
inline constexpr float ROUNDED_RADIUS = 32;
// Thickness of a "ring" as a fraction of its smaller diameter.
inline constexpr float RING_THICKNESS = 0.12f;

enum class SpriteKind { Unknown, Rect, Rounded, Circle, Ring, Icon };

SpriteKind KindOfSprite(std::string_view name);
// Every icon name DrawSprite knows.
const std::vector<std::string_view>& IconNames();

// Draws the sprite into `rect` (pixels, y down). `scale` is pixels per reference unit.
// `preserveAspect` keeps shapes round / square. Returns false for an unknown name, drawing
// nothing.
bool DrawSprite(ShapeBatch& batch, std::string_view name, Rect rect, Color color, float scale,
                bool preserveAspect);

}  // namespace mb
