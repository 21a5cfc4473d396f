// Where the cells of the puzzle's hexagon board lie: flat-topped hexagons in columns, odd columns
// half a cell higher than even ones, in board units (the board's own canvas units, y up).
#pragma once

#include <compare>

#include "platform/engine/math.h"

namespace mb {

// A cell of the board grid (or of the tray's grid): column and row.
struct Cell {
    int col = 0;
    int row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
    friend auto operator<=>(const Cell&, const Cell&) = default;
    Cell operator+(Cell o) const { return {col + o.col, row + o.row}; }
    Cell operator-(Cell o) const { return {col - o.col, row - o.row}; }
};

// The sizes of one cell (the sizes the board's pictures are drawn at).
struct HexGrid {
    HexGrid() = delete;
    static constexpr float EDGE_SIZE = 42.0f;
    static constexpr float WIDTH = 84.0f;
    static constexpr float HEIGHT = 72.744f;  // 42 x 1.732

    // The centre of a cell in board units.
    static Vec2 CellCentre(Cell cell);
};

}  // namespace mb
