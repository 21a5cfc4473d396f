// The tic-tac-toe panel's object names: the code finds the markers, strokes, counters and the
// result form by them, and play scripts press the cells and buttons by them.
#pragma once

#include <string_view>

namespace mb {

struct PrefsXO {
    PrefsXO() = delete;

    // Marker i is "Turn" + i while its cell is empty, then "X" or "O"; stroke i is "Line" + i.
    static constexpr std::string_view TURN = "Turn";
    static constexpr std::string_view LINE = "Line";
    static constexpr std::string_view BUTTON_GAME_XO_X = "Button_Game_XO_X";
    static constexpr std::string_view BUTTON_FORM_XO_NEW_GAME = "Button_XO_New_Game";
    // The touch target of cell i is named by the digit i alone.
    static constexpr std::string_view CELL_NAMES[9] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};

    // A marker's two pictures: one child each, the one shown matches the mark.
    static constexpr std::string_view ART_O = "O_Art";
    static constexpr std::string_view ART_X = "X_Art";

    static constexpr std::string_view TEXT_WIN = "Text_XO_Win";
    static constexpr std::string_view TEXT_LOSE = "Text_XO_Lose";
    static constexpr std::string_view TEXT_DRAW = "Text_XO_Draw";
    static constexpr std::string_view TEXT_COINS = "Text_XO_Coins";
    static constexpr std::string_view GAME_OVER_FORM = "XO_Game_Over_Form";
    static constexpr std::string_view GAME_OVER_BACKGROUND = "XO_Game_Over_Background";
    static constexpr std::string_view TEXT_FORM = "Text_XO_Form";

    static constexpr std::string_view PATTERN_WIN = "WIN: ";
    static constexpr std::string_view PATTERN_LOSE = "LOSE: ";
    static constexpr std::string_view PATTERN_DRAW = "DRAW: ";

    // Marker and stroke animation states.
    static constexpr std::string_view STATE_APPEAR = "Appear";
    static constexpr std::string_view STATE_SHOWN = "Shown";
};

}  // namespace mb
