// The game's colours: a soft, bright palette shared by the yard, the forms and the shop.
#pragma once

#include "platform/engine/math.h"

namespace mb {

namespace palette {
// Inline constants give every source file that includes this header the same single object, so the
// header can be included widely without duplicate definitions at link time.
inline constexpr Color SKY = Color::Rgb(140, 208, 245);
inline constexpr Color MEADOW = Color::Rgb(132, 204, 96);
// A step down from MEADOW in every channel (22, 20 and 16 lower), so the two greens keep a similar
// hue; change them as a pair.
inline constexpr Color MEADOW_DARK = Color::Rgb(110, 184, 80);
inline constexpr Color PATH = Color::Rgb(226, 194, 140);
inline constexpr Color WOOD = Color::Rgb(186, 128, 74);
inline constexpr Color WOOD_DARK = Color::Rgb(140, 92, 52);
inline constexpr Color FENCE = Color::Rgb(252, 250, 244);
inline constexpr Color LEAF = Color::Rgb(88, 178, 78);
inline constexpr Color LEAF_LIGHT = Color::Rgb(128, 200, 92);
// Slightly below full white, so it stays distinct from SAIL and CLOUD, which use 255 in every
// channel.
inline constexpr Color COW_WHITE = Color::Rgb(250, 250, 246);
inline constexpr Color COW_PATCH = Color::Rgb(52, 48, 56);
inline constexpr Color COW_PINK = Color::Rgb(250, 170, 180);
inline constexpr Color HORN = Color::Rgb(246, 232, 196);
inline constexpr Color HOOF = Color::Rgb(90, 70, 60);
inline constexpr Color HOUSE_WALL = Color::Rgb(236, 96, 80);
inline constexpr Color ROOF = Color::Rgb(250, 244, 232);
inline constexpr Color WINDMILL = Color::Rgb(246, 236, 214);
inline constexpr Color SAIL = Color::Rgb(255, 255, 255);
inline constexpr Color HAY = Color::Rgb(246, 204, 92);
inline constexpr Color WATER = Color::Rgb(96, 186, 244);
// Same value as SAIL under its own name, so either can be recoloured alone.
inline constexpr Color CLOUD = Color::Rgb(255, 255, 255);
inline constexpr Color HILL = Color::Rgb(120, 196, 100);
// Paler than HILL in every channel.
inline constexpr Color HILL_FAR = Color::Rgb(156, 214, 128);
inline constexpr Color SHIRT = Color::Rgb(90, 150, 230);
inline constexpr Color OVERALLS = Color::Rgb(70, 110, 170);
inline constexpr Color SKIN = Color::Rgb(250, 206, 170);
inline constexpr Color STRAW_HAT = Color::Rgb(240, 206, 110);

// The one colour here with a fourth argument, an alpha of 240 out of 255, or about 94 percent
// opaque.
inline constexpr Color PANEL = Color::Rgb(255, 255, 255, 240);
inline constexpr Color INK = Color::Rgb(62, 52, 70);
inline constexpr Color SOFT_INK = Color::Rgb(140, 136, 150);
inline constexpr Color TRACK = Color::Rgb(226, 232, 238);
// Separate from WATER, so a change to the scenery leaves the need's colour alone.
inline constexpr Color NEED_WATER = Color::Rgb(70, 170, 245);
inline constexpr Color NEED_FOOD = Color::Rgb(255, 166, 60);
inline constexpr Color NEED_FUN = Color::Rgb(255, 96, 130);
inline constexpr Color NEED_SLEEP = Color::Rgb(146, 120, 240);
inline constexpr Color MILK = Color::Rgb(120, 200, 240);
inline constexpr Color GREEN_BUTTON = Color::Rgb(96, 192, 92);
inline constexpr Color PURPLE_BUTTON = Color::Rgb(150, 116, 246);
inline constexpr Color ORANGE_BUTTON = Color::Rgb(255, 156, 60);
inline constexpr Color CIRCLE_GRAY = Color::Rgb(222, 226, 232);
inline constexpr Color CIRCLE_RED = Color::Rgb(240, 84, 84);
inline constexpr Color XP_FILL = Color::Rgb(195, 227, 44);
}  // namespace palette

}  // namespace mb
