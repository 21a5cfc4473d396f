// The rules of one board in play, without drawing: which cells are slots, where a dragged piece
// would land, when it snaps, when the board is full, which piece a hint shows, and the saved
// board. The board scene draws what this says and moves pieces only through it.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "puzzle/game_level.h"
#include "puzzle/hex_geometry.h"
#include "puzzle/level_prefs.h"

namespace mb {

enum class PieceStatus { Dragging = 0, OnBoard = 1, OnBottom = 2, OnTween = 3 };

struct BoardPiece {
    int id = 0;                          // its index in the level's piece list
    Cell center;                         // its first tile's cell in the solution
    std::vector<Cell> defaultPositions;  // its tile cells in the solution
    std::vector<Cell> tilePositions;     // each tile's cell minus `center`
    Cell bottomPosition;                 // its tray place
    bool isExtra = false;
    PieceStatus status = PieceStatus::OnBottom;
    std::optional<Cell> boardCentre;   // the cell under its centre tile while on the board
    std::vector<Cell> boardPositions;  // the cells it covers while on the board
    std::vector<Cell> matches;         // the slots it would cover if dropped now
};

// A tile on the board, for the fade when the board is full.
struct BoardTile {
    int pieceId = 0;
    Cell cell;
};

class HexBoard {
  public:
    // A drop snaps only when the nearest free slot is closer than this (world units).
    static constexpr float SNAP_DISTANCE = 0.4f;
    // World units per board unit at board scale 1 (100 canvas units make one world unit).
    static constexpr float WORLD_PER_BOARD_UNIT = 0.01f;

    // Builds the board with every piece in the tray, then puts the saved pieces on it. A saved
    // piece that would land off the board's free slots (or an unknown id) throws the whole save
    // away: every piece starts in the tray and `SaveDiscarded()` says so.
    HexBoard(const LevelLayout& layout, const LevelPrefs& saved);

    // --- The board ---
    const std::vector<BoardCell>& Cells() const { return cells_; }
    bool IsSlot(Cell cell) const { return slots_.contains(cell); }
    bool IsCovered(Cell cell) const;
    int SlotCount() const { return static_cast<int>(slots_.size()); }
    // Smallest and largest cell centre over every cell (blocked ones too), board units; the scene
    // moves the board by -(min + max) / 2 to centre it.
    Vec2 MinCentre() const { return minCentre_; }
    Vec2 MaxCentre() const { return maxCentre_; }
    bool SaveDiscarded() const { return saveDiscarded_; }

    // --- Pieces ---
    const std::vector<BoardPiece>& Pieces() const { return pieces_; }
    const BoardPiece& Piece(int id) const { return pieces_.at(static_cast<size_t>(id)); }
    int PieceCount() const { return static_cast<int>(pieces_.size()); }
    // The cells a piece's tiles land on when its centre tile is on `target` (keeping its shape in
    // the half-shifted columns when moved by an odd number of columns).
    std::vector<Cell> GetMatchPositions(int id, Cell target) const;

    // --- A drag ---
    // Picks the piece up: it frees the slots it covered and is `Dragging`.
    void PickUp(int id);
    // The free slot nearest to a board point (board units), with its distance in board units.
    struct NearestSlot {
        Cell cell;
        float distance = 0;
    };
    std::optional<NearestSlot> NearestFreeSlot(Vec2 boardPoint) const;
    // The snapping test while dragging and at the drop: `centreTile` is where the piece's centre
    // tile is now, in board units; `worldPerBoardUnit` the board's scale in the world. Sets and
    // returns the piece's `matches` (empty: it would not snap, nothing to highlight).
    const std::vector<Cell>& CheckMatch(int id, Vec2 centreTile,
                                        float worldPerBoardUnit = WORLD_PER_BOARD_UNIT);
    // Ends the drag: with full `matches` the piece lies on the board (true); otherwise it goes
    // back to the tray (false, status `OnTween` until the scene calls `ArrivedInTray`).
    bool Drop(int id);
    void ArrivedInTray(int id);
    // Puts a piece straight on the board with its centre tile on `target`; false (and nothing
    // changes) when a landing cell is not a free slot.
    bool Place(int id, Cell target);
    // Every piece back to the tray, hints forgotten.
    void Replay();

    // --- The whole board ---
    bool IsFull() const;
    // The saved board: one entry per piece on the board.
    LevelPrefs SavePrefs() const;
    // The tiles on the board ordered by column + row, for the fade along the diagonals.
    std::vector<BoardTile> TilesInFadeOrder() const;

    // --- Hints ---
    // The piece a hint shows now, recorded as shown: first a piece on the board whose centre
    // lies where no piece of its shape belongs, else the first piece in the tray; never an extra
    // piece, never one shown already. Nothing when there is no piece to show.
    std::optional<int> ShowHint();
    const std::set<int>& HintPieces() const { return hintPieces_; }
    void ClearHints() { hintPieces_.clear(); }
    // The pieces whose solution cells, laid at `sample`'s solution centre, are `sample`'s cells.
    std::vector<int> FindSamePieces(int sample) const;

  private:
    void Cover(BoardPiece& piece, Cell target, std::vector<Cell> cells);
    bool LandsOnFreeSlots(const std::vector<Cell>& cells) const;
    void SendToTray(BoardPiece& piece, PieceStatus status);
    bool LiesWrong(const BoardPiece& piece) const;

    std::vector<BoardCell> cells_;
    std::set<Cell> slots_;
    std::map<Cell, int> covers_;  // covered slot -> piece id
    std::vector<BoardPiece> pieces_;
    std::set<int> hintPieces_;
    Vec2 minCentre_;
    Vec2 maxCentre_;
    bool saveDiscarded_ = false;
};

}  // namespace mb
