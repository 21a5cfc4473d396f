// A puzzle level in its text form and read into cells and pieces. The board is a list of cells
// "col,row" separated by "|" (a cell with more fields is a blocked cell: drawn, never filled);
// each piece is its tile cells where they lie in the solution, then its place in the tray, then
// optionally "r" for an extra piece that the solution does not need: "3,2-3,3-4,2-1,0|5,1-2,0-r".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/hex_geometry.h"

namespace mb {

// The level resource as stored.
struct GameLevel {
    std::string positions;
    std::string pieces;
};

struct BoardCell {
    Cell cell;
    bool blocked = false;
};

struct PieceSpec {
    std::vector<Cell> cells;  // in the solution, the first is the piece's centre tile
    Cell bottomPosition;      // its place in the tray's grid
    bool isExtra = false;
};

struct LevelLayout {
    std::vector<BoardCell> cells;  // in the order listed
    std::vector<PieceSpec> pieces;
};

// The layout, or nothing with `error` saying what is wrong (never throws).
struct LevelParse {
    std::optional<LevelLayout> layout;
    std::string error;
};
LevelParse ParseLevel(const GameLevel& level);

// The text form of a layout; ParseLevel reads it back unchanged.
GameLevel LevelText(const LevelLayout& layout);

// --- Level resources ---

// "Levels/World_" + world + "/Level_" + level.
std::string LevelResourcePath(int world, int level);
// The folder holding the "Levels" tree: next to the game's config file.
std::filesystem::path LevelAssetsDir();
// Reads a level resource file (JSON with the two fields), or nothing with `error` set.
std::optional<GameLevel> ReadLevelFile(const std::filesystem::path& file, std::string* error);
// The level of a world from LevelAssetsDir(), read and parsed; nothing (logged) when missing or
// damaged.
std::optional<LevelLayout> LoadLevel(int world, int level);

}  // namespace mb
