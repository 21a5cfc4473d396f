/*
 * Plays one board: it lays pieces on free slots, takes them off again and picks the piece to hint.
 * A drag runs PickUp, then CheckMatch as the piece moves, then Drop, which lays it down or sends
 * it back until ArrivedInTray ends the trip. Cover and SendToTray do the actual moving and keep
 * covers_ in step with the pieces' boardPositions. Saved pieces go through Place instead, which
 * does its own test and needs no drag.
 */
#include "puzzle/hex_board.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/log.h"

namespace mb {

namespace {

float Distance(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

HexBoard::HexBoard(const LevelLayout& layout, const LevelPrefs& saved) {
    // Starting at infinity lets the first cell set both corners, wherever it lies.
    constexpr float inf = std::numeric_limits<float>::infinity();
    minCentre_ = {inf, inf};
    maxCentre_ = {-inf, -inf};
    for (const BoardCell& cell : layout.cells) {
        cells_.push_back(cell);
        if (!cell.blocked) slots_.insert(cell.cell);
        const Vec2 c = HexGrid::CellCentre(cell.cell);
        minCentre_ = {std::min(minCentre_.x, c.x), std::min(minCentre_.y, c.y)};
        maxCentre_ = {std::max(maxCentre_.x, c.x), std::max(maxCentre_.y, c.y)};
    }
    // Without cells the corners would stay infinite, and the scene's -(min + max) / 2 would not be
    // a number.
    if (cells_.empty()) minCentre_ = maxCentre_ = {0, 0};

    for (size_t i = 0; i < layout.pieces.size(); ++i) {
        const PieceSpec& spec = layout.pieces[i];
        BoardPiece piece;
        piece.id = static_cast<int>(i);
        // The first listed tile becomes the centre, so its offset in tilePositions is (0, 0).
        // GetMatchPositions therefore returns the target cell first, which Drop relies on.
        piece.center = spec.cells.empty() ? Cell{} : spec.cells.front();
        piece.defaultPositions = spec.cells;
        for (Cell c : spec.cells) piece.tilePositions.push_back(c - piece.center);
        piece.bottomPosition = spec.bottomPosition;
        piece.isExtra = spec.isExtra;
        pieces_.push_back(std::move(piece));
    }

    for (const PiecePrefs& entry : saved.piecesPrefs) {
        const std::optional<Cell> target = ParseBoardPosition(entry.boardPosition);
        // The range test comes first because it guards the index into pieces_. A piece already on
        // the board means the save names its id twice, which also rejects the save.
        const bool known = entry.id >= 0 && entry.id < PieceCount() &&
                           pieces_[static_cast<size_t>(entry.id)].status != PieceStatus::OnBoard;
        if (!target || !known || !Place(entry.id, *target)) {
            Log("Puzzle: the saved board does not fit this level (piece {} at \"{}\"); every "
                "piece starts in the tray",
                entry.id, entry.boardPosition);
            // Replay leaves this flag alone, so it survives the reset. The pieces placed before
            // the bad entry go back to the tray too.
            saveDiscarded_ = true;
            Replay();
            return;
        }
    }
}

bool HexBoard::IsCovered(Cell cell) const {
    return covers_.contains(cell);
}

// Example: a centre at (3, 2) with a tile at (4, 2), half a cell lower, has the offset (1, 0).
// Moved to (2, 2), the plain sum gives (3, 2), which is half a cell higher; the shift of -1 makes
// it (3, 1), half a cell lower again.
std::vector<Cell> HexBoard::GetMatchPositions(int id, Cell target) const {
    const BoardPiece& piece = Piece(id);
    const int d = target.col - piece.center.col;
    // Moving by an odd number of columns swaps which columns sit half a cell higher, so tiles in
    // odd columns from the centre (on either side) move one row to keep the shape.
    const int shift = (d % 2 == 0) ? 0 : (target.col % 2 == 0 ? -1 : 1);
    std::vector<Cell> cells;
    cells.reserve(piece.tilePositions.size());
    for (Cell relative : piece.tilePositions) {
        Cell cell = target + relative;
        if (relative.col % 2 != 0) cell.row += shift;
        cells.push_back(cell);
    }
    return cells;
}

// True for an empty list, so Drop tests separately that there are matches. Slots covered by the
// dragged piece itself would count as taken, which is why PickUp has to free them before
// CheckMatch.
bool HexBoard::LandsOnFreeSlots(const std::vector<Cell>& cells) const {
    return std::all_of(cells.begin(), cells.end(),
                       [this](Cell c) { return IsSlot(c) && !IsCovered(c); });
}

// Overwrites without looking: callers must have tested the cells and freed the piece's former
// ones. `cells` is taken by value so that Drop can hand over the piece's own matches, which are
// cleared here.
void HexBoard::Cover(BoardPiece& piece, Cell target, std::vector<Cell> cells) {
    for (Cell c : cells) covers_[c] = piece.id;
    piece.boardCentre = target;
    piece.boardPositions = std::move(cells);
    piece.matches.clear();
    piece.status = PieceStatus::OnBoard;
}

// The slots must be freed before boardPositions is cleared, as that list says which ones they are.
// It is empty for a piece that is not on the board, so then no slot changes.
void HexBoard::SendToTray(BoardPiece& piece, PieceStatus status) {
    for (Cell c : piece.boardPositions) covers_.erase(c);
    piece.boardCentre.reset();
    piece.boardPositions.clear();
    piece.matches.clear();
    piece.status = status;
}

void HexBoard::PickUp(int id) {
    BoardPiece& piece = pieces_.at(static_cast<size_t>(id));
    SendToTray(piece, PieceStatus::Dragging);
}

// Ties go to the lower column, then the lower row: slots_ is walked in that order and only a
// strictly smaller distance replaces the best.
std::optional<HexBoard::NearestSlot> HexBoard::NearestFreeSlot(Vec2 boardPoint) const {
    std::optional<NearestSlot> best;
    for (Cell slot : slots_) {
        if (IsCovered(slot)) continue;
        const float distance = Distance(HexGrid::CellCentre(slot), boardPoint);
        if (!best || distance < best->distance) best = NearestSlot{slot, distance};
    }
    return best;
}

// The returned reference is the piece's own list, so the next CheckMatch, PickUp or Drop of this
// piece changes it; copy it to keep it.
const std::vector<Cell>& HexBoard::CheckMatch(int id, Vec2 centreTile, float worldPerBoardUnit) {
    BoardPiece& piece = pieces_.at(static_cast<size_t>(id));
    piece.matches.clear();
    const std::optional<NearestSlot> nearest = NearestFreeSlot(centreTile);
    // At the default scale of 0.01, a distance of 39 board units makes 0.39 and may snap, while 41
    // makes 0.41 and does not.
    if (!nearest || nearest->distance * worldPerBoardUnit >= SNAP_DISTANCE) return piece.matches;
    std::vector<Cell> cells = GetMatchPositions(id, nearest->cell);
    if (LandsOnFreeSlots(cells)) piece.matches = std::move(cells);
    return piece.matches;
}

bool HexBoard::Drop(int id) {
    BoardPiece& piece = pieces_.at(static_cast<size_t>(id));
    // The slots are tested again because matches dates from the last CheckMatch, and another piece
    // may have been placed since.
    if (!piece.matches.empty() && piece.matches.size() == piece.tilePositions.size() &&
        LandsOnFreeSlots(piece.matches)) {
        const Cell target = piece.matches.front();  // the centre tile's cell comes first
        Cover(piece, target, std::move(piece.matches));
        return true;
    }
    SendToTray(piece, PieceStatus::OnTween);
    return false;
}

void HexBoard::ArrivedInTray(int id) {
    BoardPiece& piece = pieces_.at(static_cast<size_t>(id));
    // A piece picked up again on its way back is Dragging, and a late arrival must not put it in
    // the tray.
    if (piece.status == PieceStatus::OnTween) piece.status = PieceStatus::OnBottom;
}

bool HexBoard::Place(int id, Cell target) {
    BoardPiece& piece = pieces_.at(static_cast<size_t>(id));
    std::vector<Cell> cells = GetMatchPositions(id, target);
    // Slots this piece already covers count as free, so it can be moved to cells that overlap its
    // old ones.
    const bool fits = std::all_of(cells.begin(), cells.end(), [&](Cell c) {
        const auto cover = covers_.find(c);
        return IsSlot(c) && (cover == covers_.end() || cover->second == id);
    });
    if (!fits) return false;
    // The old cells go first: erased after Cover, they would take the overlapping new ones with
    // them. The status is passed unchanged because Cover sets it right after.
    SendToTray(piece, piece.status);
    Cover(piece, target, std::move(cells));
    return true;
}

void HexBoard::Replay() {
    for (BoardPiece& piece : pieces_) SendToTray(piece, PieceStatus::OnBottom);
    covers_.clear();
    hintPieces_.clear();
}

// Comparing sizes is enough because Drop and Place let only slots into covers_, and a map holds
// each cell once.
bool HexBoard::IsFull() const {
    return covers_.size() == slots_.size();
}

LevelPrefs HexBoard::SavePrefs() const {
    LevelPrefs prefs;
    for (const BoardPiece& piece : pieces_) {
        // A piece in the hand or on its way back is left out, so it starts in the tray when the
        // save is loaded.
        if (piece.status == PieceStatus::OnBoard && piece.boardCentre) {
            prefs.piecesPrefs.push_back({piece.id, BoardPositionText(*piece.boardCentre)});
        }
    }
    return prefs;
}

std::vector<BoardTile> HexBoard::TilesInFadeOrder() const {
    std::vector<BoardTile> tiles;
    for (const BoardPiece& piece : pieces_) {
        for (Cell c : piece.boardPositions) tiles.push_back({piece.id, c});
    }
    // Cells (1, 2) and (2, 1) share the sum 3; the stable sort keeps such ties in piece order.
    std::stable_sort(tiles.begin(), tiles.end(), [](const BoardTile& a, const BoardTile& b) {
        return a.cell.col + a.cell.row < b.cell.col + b.cell.row;
    });
    return tiles;
}

// Lays each piece at the sample's centre through GetMatchPositions, so shapes are compared with
// the half-cell shift applied. Both lists are sorted because the tile order may differ. The sample
// itself is in the result.
std::vector<int> HexBoard::FindSamePieces(int sample) const {
    const BoardPiece& s = Piece(sample);
    std::vector<Cell> wanted = s.defaultPositions;
    std::sort(wanted.begin(), wanted.end());
    std::vector<int> same;
    for (const BoardPiece& other : pieces_) {
        if (other.tilePositions.size() != wanted.size()) continue;
        std::vector<Cell> cells = GetMatchPositions(other.id, s.center);
        std::sort(cells.begin(), cells.end());
        if (cells == wanted) same.push_back(other.id);
    }
    return same;
}

// A piece on the solution place of its twin is not wrong: with twins centred at (1, 0) and (4, 2),
// either may lie on either cell.
bool HexBoard::LiesWrong(const BoardPiece& piece) const {
    for (int id : FindSamePieces(piece.id)) {
        if (Piece(id).center == piece.boardCentre) return false;
    }
    return true;
}

std::optional<int> HexBoard::ShowHint() {
    for (const BoardPiece& piece : pieces_) {
        if (piece.status != PieceStatus::OnBoard || piece.isExtra) continue;
        if (hintPieces_.contains(piece.id) || !LiesWrong(piece)) continue;
        hintPieces_.insert(piece.id);
        return piece.id;
    }
    for (const BoardPiece& piece : pieces_) {
        // A piece still on its way back counts as in the tray, while one in the player's hand is
        // not hinted.
        if (piece.status == PieceStatus::OnBoard || piece.status == PieceStatus::Dragging) continue;
        if (piece.isExtra || hintPieces_.contains(piece.id)) continue;
        hintPieces_.insert(piece.id);
        return piece.id;
    }
    return std::nullopt;
}

}  // namespace mb
