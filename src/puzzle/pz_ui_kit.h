// The puzzle's look: its colours and the builders its screens and dialogs share (big rounded
// buttons with a lip, cards with a ribbon title, hexagon cells).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/canvas.h"

namespace mb {

namespace pz_look {
inline constexpr Color WHITE{1, 1, 1, 1};
inline constexpr Color SKY_TOP = Color::Rgb(120, 92, 220);
inline constexpr Color SKY_BOTTOM = Color::Rgb(240, 150, 200);
inline constexpr Color CARD = Color::Rgb(255, 255, 255, 245);
inline constexpr Color INK = Color::Rgb(62, 52, 70);
inline constexpr Color GREEN = Color::Rgb(96, 192, 92);
inline constexpr Color ORANGE = Color::Rgb(255, 156, 60);
inline constexpr Color BLUE = Color::Rgb(70, 160, 240);
inline constexpr Color PURPLE = Color::Rgb(150, 116, 246);
inline constexpr Color RED = Color::Rgb(240, 90, 100);
inline constexpr Color LOCKED = Color::Rgb(170, 164, 190);
inline constexpr Color DIM{0.1f, 0.05f, 0.2f, 0.55f};
// The worlds' colours, world 1 first.
inline constexpr Color WORLD_COLORS[4] = {Color::Rgb(96, 192, 92), Color::Rgb(70, 160, 240),
                                          Color::Rgb(255, 156, 60), Color::Rgb(240, 90, 100)};
// A piece's colour by its number in the level.
Color PieceColor(int id);
Color Darker(Color c, float amount = 0.25f);
}  // namespace pz_look

// A rounded button with a darker lip under it, an optional icon and label; `onClick` runs on a
// press after the press animation starts. Returns the button's object.
GameObject& PZAddButton(GameObject& parent, std::string_view name, Rect r, Color color,
                        std::string_view icon, std::string_view label,
                        std::function<void()> onClick, int labelSize = 56);
// A white card with a coloured ribbon across its top holding `title`; returns the card.
GameObject& PZAddCard(GameObject& parent, std::string_view name, Rect r, Color ribbon,
                      std::string_view title, Handle<Text>* titleText = nullptr);
// A coloured title pill with a lip, holding one line of bold text; returns the text.
Text& PZAddTitle(GameObject& parent, std::string_view name, Rect r, Color color);
// A cream pill with a coin and a number beside it; returns the number's text.
Text& PZAddCoinsPill(GameObject& parent, std::string_view textName, Rect r, std::string_view text,
                     int textSize);
// The background: a purple-to-pink sky in bands with soft hexagons floating in it.
void PZAddBackground(GameObject& canvas);

}  // namespace mb
