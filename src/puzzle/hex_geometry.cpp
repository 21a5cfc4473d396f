/*
 * Computes a cell's centre from its column and row: cell (1, 0) gives (105, 72.744).
 */
#include "puzzle/hex_geometry.h"

namespace mb {

Vec2 HexGrid::CellCentre(Cell cell) {
    const bool odd = (cell.col % 2) != 0;
    const float x = EDGE_SIZE * (1.0f + 1.5f * static_cast<float>(cell.col));
    const float y = HEIGHT * (static_cast<float>(cell.row) + (odd ? 1.0f : 0.5f));
    return {x, y};
}

}  // namespace mb
