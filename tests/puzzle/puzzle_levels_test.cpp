// Every shipped level, read through the game's own loader: a well-formed board, pieces that keep
// their shape wherever they are dropped, a solution the rules accept, a solver that finds one
// without the listed solution, and difficulty that grows within and across worlds.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "puzzle/hex_board.h"
#include "puzzle/level_solver.h"
#include "puzzle/puzzle_const.h"

namespace mb {
namespace {

std::string Name(int world, int level) {
    return LevelResourcePath(world, level);
}

// Every drop of the piece onto a slot keeps each tile's offset from the centre tile.
bool KeepsShapeEverywhere(const HexBoard& board, const BoardPiece& piece) {
    for (const BoardCell& target : board.Cells()) {
        const std::vector<Cell> cells = board.GetMatchPositions(piece.id, target.cell);
        for (size_t i = 0; i < cells.size(); ++i) {
            const Vec2 was = HexGrid::CellCentre(piece.defaultPositions[i]) -
                             HexGrid::CellCentre(piece.defaultPositions[0]);
            const Vec2 now = HexGrid::CellCentre(cells[i]) - HexGrid::CellCentre(cells[0]);
            if (std::abs(was.x - now.x) > 1e-2f || std::abs(was.y - now.y) > 1e-2f) return false;
        }
    }
    return true;
}

// In the tray, at half size, no tile of one piece comes near a tile of another.
bool TrayPiecesApart(const HexBoard& board) {
    std::vector<std::pair<int, Vec2>> tiles;
    for (const BoardPiece& piece : board.Pieces()) {
        const Vec2 node = HexGrid::CellCentre(piece.bottomPosition);
        for (Cell cell : piece.defaultPositions) {
            const Vec2 offset = HexGrid::CellCentre(cell) - HexGrid::CellCentre(piece.center);
            tiles.push_back({piece.id, node + offset * Const::SCALED_TILE});
        }
    }
    const float apart = HexGrid::HEIGHT * Const::SCALED_TILE;  // one half-size cell
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j) {
            const Vec2 d = tiles[i].second - tiles[j].second;
            if (tiles[i].first != tiles[j].first && d.x * d.x + d.y * d.y < apart * apart)
                return false;
        }
    return true;
}

struct Measure {
    int slots = 0;
    int pieces = 0;
};

Measure CheckLevel(int world, int level) {
    const std::string name = Name(world, level);
    const std::optional<LevelLayout> layout = LoadLevel(world, level);
    EXPECT_TRUE(layout) << name;
    if (!layout) return {};

    std::set<Cell> cells;
    for (const BoardCell& c : layout->cells) EXPECT_TRUE(cells.insert(c.cell).second) << name;
    const HexBoard fresh(*layout, {});
    EXPECT_GT(fresh.SlotCount(), 0) << name;

    // The listed solution: each needed piece dropped at its own centre fills the board.
    HexBoard board(*layout, {});
    Measure measure{board.SlotCount(), 0};
    for (const BoardPiece& piece : board.Pieces()) {
        // Listing the leftmost tile first keeps every other tile in a column at or right of it.
        for (Cell rel : piece.tilePositions) EXPECT_GE(rel.col, 0) << name << " piece " << piece.id;
        EXPECT_TRUE(KeepsShapeEverywhere(board, piece)) << name << " piece " << piece.id;
        EXPECT_GE(piece.bottomPosition.col, 0) << name;
        EXPECT_GE(piece.bottomPosition.row, 0) << name;
        if (piece.isExtra) continue;
        ++measure.pieces;
        EXPECT_TRUE(board.Place(piece.id, piece.center)) << name << " piece " << piece.id;
    }
    EXPECT_TRUE(board.IsFull()) << name;
    EXPECT_TRUE(TrayPiecesApart(board)) << name;

    // The solver finds a filling of its own, which the board's rules accept.
    const SolveResult solved = SolveLevel(*layout);
    EXPECT_TRUE(solved.placements) << name << (solved.gaveUp ? " (gave up)" : "");
    if (solved.placements) {
        HexBoard replay(*layout, {});
        for (const SolvedPlacement& p : *solved.placements)
            EXPECT_TRUE(replay.Place(p.pieceId, p.target)) << name;
        EXPECT_TRUE(replay.IsFull()) << name;
    }
    return measure;
}

TEST(PuzzleLevels, EveryShippedLevelIsWellFormedAndSolvableAndGetsHarder) {
    double worldMean[Const::WORLD_COUNT] = {};
    for (int world = 1; world <= Const::WORLD_COUNT; ++world) {
        double early = 0, late = 0;
        for (int level = 1; level <= Const::MAX_LEVEL; ++level) {
            const Measure m = CheckLevel(world, level);
            worldMean[world - 1] += m.slots / double(Const::MAX_LEVEL);
            if (level <= 10) early += m.slots + 4 * m.pieces;
            if (level > Const::MAX_LEVEL - 10) late += m.slots + 4 * m.pieces;
        }
        EXPECT_GT(late, early * 1.3) << "world " << world;
        if (world > 1) {
            EXPECT_GT(worldMean[world - 1], worldMean[world - 2]) << "world " << world;
        }
    }
    EXPECT_FALSE(LoadLevel(1, Const::MAX_LEVEL + 1)) << "no level beyond the last";
}

TEST(PuzzleLevels, TheSolverFindsNothingWhereNoFillingExists) {
    // Three slots in a row and two pairs: too many tiles. Two slots apart and a pair: the tiles
    // add up, but the pair fits nowhere.
    const LevelLayout tooMany = *ParseLevel({"0,0|0,1|0,2", "0,0-0,1-0,0|0,1-0,2-1,0"}).layout;
    EXPECT_FALSE(SolveLevel(tooMany).placements);
    const LevelLayout noFit = *ParseLevel({"0,0|0,2", "0,0-0,1-0,0"}).layout;
    EXPECT_FALSE(SolveLevel(noFit).placements);
    const LevelLayout fits = *ParseLevel({"0,0|0,1|1,0|1,1", "0,0-1,0-0,0|0,1-1,1-1,0"}).layout;
    EXPECT_TRUE(SolveLevel(fits).placements);
}

}  // namespace
}  // namespace mb
