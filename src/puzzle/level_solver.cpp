/*
 * Searches for a way to fill every slot with the needed pieces, trying placements depth first and
 * undoing those that lead nowhere. SolveLevel numbers the slots and lists each piece's possible
 * landings through HexBoard::GetMatchPositions, so the solver follows the same landing rule as
 * play. Search::Run then works on bit sets alone. Slot numbers, move lists and the filled set all
 * share one numbering, by column and then row.
 */
#include "puzzle/level_solver.h"

#include <algorithm>
#include <map>

#include "puzzle/hex_board.h"

namespace mb {

namespace {

// Up to 256 slots, one bit each.
struct Bits {
    // Slot i is bit i & 63 of word i >> 6: slot 70 is bit 6 of word 1.
    uint64_t w[4] = {0, 0, 0, 0};
    void Set(int i) { w[i >> 6] |= uint64_t{1} << (i & 63); }
    bool Test(int i) const { return (w[i >> 6] >> (i & 63)) & 1; }
    bool Meets(const Bits& o) const {
        return (w[0] & o.w[0]) | (w[1] & o.w[1]) | (w[2] & o.w[2]) | (w[3] & o.w[3]);
    }
    void Add(const Bits& o) {
        for (int k = 0; k < 4; ++k) w[k] |= o.w[k];
    }
    void Remove(const Bits& o) {
        for (int k = 0; k < 4; ++k) w[k] &= ~o.w[k];
    }
    bool operator==(const Bits&) const = default;
};

struct Move {
    Bits cells;
    Cell target;
};

// The state of one search. used, filled and chosen describe the same set of placements and must
// change together.
struct Search {
    int slotCount = 0;
    std::vector<int> pieces;                                     // needed pieces
    std::vector<std::vector<std::vector<Move>>> byPieceAndSlot;  // [piece][slot] -> moves
    std::vector<int> sameAsEarlier;  // index of an earlier piece with the same moves, or -1
    std::vector<bool> used;
    std::vector<SolvedPlacement> chosen;
    Bits filled;
    int64_t steps = 0;
    int64_t maxSteps = 0;
    bool gaveUp = false;

    bool Run() {
        // Some piece must cover the lowest empty slot, and as all lower slots are filled, it must
        // be that piece's lowest. Trying only the moves filed there therefore misses no solution.
        int slot = 0;
        while (slot < slotCount && filled.Test(slot)) ++slot;
        if (slot == slotCount) return true;
        for (size_t p = 0; p < pieces.size(); ++p) {
            if (used[p]) continue;
            // Of pieces with the same moves, only the first unused one is tried.
            if (sameAsEarlier[p] >= 0 && !used[static_cast<size_t>(sameAsEarlier[p])]) continue;
            for (const Move& move : byPieceAndSlot[p][static_cast<size_t>(slot)]) {
                if (move.cells.Meets(filled)) continue;
                // Counted before placing, so a search that gives up reports maxSteps + 1 steps.
                if (++steps > maxSteps) {
                    gaveUp = true;
                    return false;
                }
                used[p] = true;
                filled.Add(move.cells);
                chosen.push_back({pieces[p], move.target});
                // Success returns without undoing, which leaves the full answer in chosen.
                if (Run()) return true;
                chosen.pop_back();
                // Clears exactly this move's bits, because the Meets test ensured that none of
                // them was set before.
                filled.Remove(move.cells);
                used[p] = false;
                if (gaveUp) return false;
            }
        }
        return false;
    }
};

}  // namespace

SolveResult SolveLevel(const LevelLayout& layout, int64_t maxSteps) {
    SolveResult result;
    // Starts with an empty save: the board only supplies piece offsets and landing cells, and no
    // piece is laid on it.
    const HexBoard board(layout, {});
    std::map<Cell, int> index;  // slots in (col, row) order, so the search fills column by column
    for (const BoardCell& cell : layout.cells)
        if (!cell.blocked) index.emplace(cell.cell, 0);
    // Bits has room for 256 slots, and a higher number would index past its words. A larger board
    // returns without placements and with 0 steps.
    if (index.size() > 256) return result;
    int next = 0;
    // Numbers follow the map's order: slots (0, 0), (0, 1) and (1, 0) become 0, 1 and 2.
    for (auto& [cell, i] : index) i = next++;

    Search search;
    search.slotCount = next;
    search.maxSteps = maxSteps;
    int needed = 0;
    for (const BoardPiece& piece : board.Pieces()) {
        if (piece.isExtra) continue;
        needed += static_cast<int>(piece.tilePositions.size());
        std::vector<std::vector<Move>> bySlot(index.size());
        for (const auto& [target, unused] : index) {
            Move move{{}, target};
            bool fits = true;
            int first = next;
            for (Cell c : board.GetMatchPositions(piece.id, target)) {
                const auto found = index.find(c);
                // A landing is dropped when a tile falls off the slots or two tiles of the piece
                // share a cell.
                if (found == index.end() || move.cells.Test(found->second)) {
                    fits = false;
                    break;
                }
                move.cells.Set(found->second);
                first = std::min(first, found->second);
            }
            // Filed under its lowest slot: the search always fills the lowest empty slot next.
            if (fits) bySlot[static_cast<size_t>(first)].push_back(move);
        }
        search.pieces.push_back(piece.id);
        search.byPieceAndSlot.push_back(std::move(bySlot));
    }
    // Each needed piece is used once without overlap, so the tile count must equal the slot count:
    // pieces of 4, 4 and 3 tiles cannot fill 12 slots. This also means that a full board has used
    // all the tiles, so Run need not check for leftover pieces.
    if (needed != next) return result;
    for (size_t p = 0; p < search.pieces.size(); ++p) {
        int same = -1;
        // Searches backwards for the nearest equal piece, which links equal ones in a chain: of
        // pieces 0, 1 and 2, piece 2 waits for 1 and 1 waits for 0. They are then used in one
        // order only, not in all six.
        for (size_t q = p; q-- > 0;) {
            bool equal = true;
            for (size_t s = 0; s < index.size() && equal; ++s) {
                const auto& a = search.byPieceAndSlot[p][s];
                const auto& b = search.byPieceAndSlot[q][s];
                // Only the covered cells are compared; a different centre tile changes the target
                // but not what the move fills.
                equal = a.size() == b.size() &&
                        std::equal(a.begin(), a.end(), b.begin(),
                                   [](const Move& x, const Move& y) { return x.cells == y.cells; });
            }
            if (equal) {
                same = static_cast<int>(q);
                break;
            }
        }
        search.sameAsEarlier.push_back(same);
    }
    search.used.assign(search.pieces.size(), false);
    if (search.Run()) result.placements = search.chosen;
    result.steps = search.steps;
    result.gaveUp = search.gaveUp;
    return result;
}

}  // namespace mb
