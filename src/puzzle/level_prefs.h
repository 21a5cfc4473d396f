// The saved board of a level: which pieces lie on the board and where each one's centre tile is.
// Kept as JSON text: {"piecesPrefs":[{"id":0,"boardPosition":"4,2"}]}.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/hex_geometry.h"

namespace mb {

struct PiecePrefs {
    int id = 0;
    std::string boardPosition;  // "x,y": the board cell of the piece's centre tile
};

struct LevelPrefs {
    std::vector<PiecePrefs> piecesPrefs;
};

std::string LevelPrefsText(const LevelPrefs& prefs);
// Nothing when the text is not a saved board (damaged, foreign); an empty text is an empty board.
std::optional<LevelPrefs> ParseLevelPrefs(std::string_view text);
// "4,2" for the cell (4, 2); a board position that is not two whole numbers gives nothing.
std::string BoardPositionText(Cell cell);
std::optional<Cell> ParseBoardPosition(std::string_view text);

}  // namespace mb
