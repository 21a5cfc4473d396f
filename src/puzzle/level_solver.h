// A small exact solver for a level: does some choice of drops (each piece's centre tile onto a
// slot, landing as the board's rules say) fill every slot with the level's needed pieces? Used to
// prove the shipped levels solvable and to measure how much searching a level takes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "puzzle/game_level.h"
#include "puzzle/hex_geometry.h"

namespace mb {

struct SolvedPlacement {
    int pieceId = 0;
    Cell target;  // the slot under the piece's centre tile
};

struct SolveResult {
    // One drop per needed (not extra) piece filling the board, or nothing when there is none or
    // the search gave up after `maxSteps`.
    std::optional<std::vector<SolvedPlacement>> placements;
    int64_t steps = 0;  // placements tried
    bool gaveUp = false;
};

SolveResult SolveLevel(const LevelLayout& layout, int64_t maxSteps = 50'000'000);

}  // namespace mb
