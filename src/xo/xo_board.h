// The tic-tac-toe board as data, with the phone's rules: nine cells numbered row by row from the
// top left, the count of moves, and the opponent that completes its own line first, else fills
// the third cell of the player's line, else plays at random. The rule order fixes every tie, so
// the same board always gets the same answer apart from the random move.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace mb {

// O and X double as the indices of their pictures.
enum class XOMark : uint8_t { O = 0, X = 1, None = 2 };

std::string_view NameOf(XOMark mark);  // "O", "X"; "" for an empty cell

struct XOLine {
    std::array<int, 3> cells;
    int stroke;  // the "Line" + number object drawn across it
};

// Tested in this order; the first complete line is the one drawn.
inline constexpr std::array<XOLine, 8> WIN_LINES{{
    {{0, 1, 2}, 0},
    {{3, 4, 5}, 1},
    {{6, 7, 8}, 2},
    {{0, 3, 6}, 3},
    {{1, 4, 7}, 4},
    {{2, 5, 8}, 5},
    {{0, 4, 8}, 7},
    {{2, 4, 6}, 6},
}};

// Two watched cells holding the same mark point at the third cell of their line.
struct XORule {
    int first, second, target;
};

inline constexpr std::array<XORule, 24> PHONE_RULES{{
    {0, 2, 1}, {3, 5, 4}, {6, 8, 7}, {0, 6, 3}, {1, 7, 4}, {2, 8, 5}, {0, 8, 4}, {2, 6, 4},
    {0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {1, 2, 0}, {4, 5, 3}, {7, 8, 6}, {0, 3, 6}, {1, 4, 7},
    {2, 5, 8}, {3, 6, 0}, {4, 7, 1}, {5, 8, 2}, {0, 4, 8}, {2, 4, 6}, {6, 4, 2}, {4, 8, 0},
}};

// Draws a cell number in 0..8.
using CellDraw = std::function<int()>;

struct XOBoard {
    static constexpr int CELLS = 9;
    static constexpr int NO_CELL = -1;

    std::array<XOMark, CELLS> cells{XOMark::None, XOMark::None, XOMark::None,
                                    XOMark::None, XOMark::None, XOMark::None,
                                    XOMark::None, XOMark::None, XOMark::None};
    int step = 0;      // moves of both sides in this game
    int stepTemp = 0;  // step right after the player's move: the phone answers while equal
    bool won = false;  // the player has won this game
    bool lose = false;

    bool IsFree(int cell) const { return cells[static_cast<size_t>(cell)] == XOMark::None; }
    bool PhoneMoved() const { return stepTemp < step; }
    bool IsOver() const { return won || lose; }

    // The player's X; false, and nothing changes, when the cell is taken.
    bool StepX(int cell);
    // The phone's whole answer to the player's move: win, else block, else random. The cell it
    // played, or NO_CELL.
    int PhoneAnswer(const CellDraw& draw);
    // The earliest rule whose watched cells both hold `watched` and whose target is free gets
    // `placed`; nothing when the player has won. The cell played, or NO_CELL.
    int SmartComputerStep(XOMark watched, XOMark placed);
    // Refused when the cell is taken or the phone already moved this turn.
    bool SmartComputerTurn(int squareNumber, XOMark placed);
    // A random O: draws until a free cell comes up; nothing once the player has won or the
    // board is full. The cell played, or NO_CELL.
    int StepO(const CellDraw& draw);
    // The first line, in WIN_LINES order, that `player` holds whole; nullptr when none.
    const XOLine* CompletedLine(XOMark player) const;
    void Reset() { *this = XOBoard{}; }

  private:
    void Place(int cell, XOMark mark);
};

}  // namespace mb
