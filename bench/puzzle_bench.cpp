// The puzzle's model: starting the largest level with a half-filled saved board (the level file,
// the encrypted values, the board), one drag step (nearest free slot and the snap test), and
// proving all 240 shipped levels solvable.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_scenes.h"
#include "bench_session.h"
#include "platform/runner/game_session.h"
#include "puzzle/level_solver.h"
#include "puzzle/puzzle_const.h"
#include "puzzle/puzzle_play.h"

namespace mb {
namespace {

constexpr int WORLD = 4;
constexpr int LEVEL = 60;

void BM_PuzzleStartLevelWithSavedBoard(benchmark::State& state) {
    BenchDataDir dir("meadowby-puzzle-bench");
    GameSession session(BenchOptions(dir), RegisterGameScenes);
    Engine& engine = session.GetEngine();
    {
        // Every second needed piece on the board, saved.
        std::optional<LevelPlay> play = LevelPlay::Start(engine, WORLD, LEVEL);
        if (!play) {
            state.SkipWithError("no level");
            return;
        }
        for (const BoardPiece& piece : play->Board().Pieces())
            if (!piece.isExtra && piece.id % 2 == 0) play->Board().Place(piece.id, piece.center);
        play->SavePrefs(engine);
    }
    for (auto _ : state) {
        std::optional<LevelPlay> play = LevelPlay::Start(engine, WORLD, LEVEL);
        benchmark::DoNotOptimize(play);
    }
}
BENCHMARK(BM_PuzzleStartLevelWithSavedBoard)->Unit(benchmark::kMicrosecond);

void BM_PuzzleDragStep(benchmark::State& state) {
    const std::optional<LevelLayout> layout = LoadLevel(WORLD, LEVEL);
    if (!layout) {
        state.SkipWithError("no level");
        return;
    }
    HexBoard board(*layout, {});
    // Half the board filled, the largest tray piece in the hand.
    int held = 0;
    for (const BoardPiece& piece : board.Pieces()) {
        if (piece.tilePositions.size() > board.Piece(held).tilePositions.size()) held = piece.id;
    }
    for (const BoardPiece& piece : board.Pieces())
        if (piece.id != held && !piece.isExtra && piece.id % 2 == 0)
            board.Place(piece.id, piece.center);
    board.PickUp(held);
    const Vec2 from = board.MinCentre();
    const Vec2 to = board.MaxCentre();
    int step = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(step++ % 100) / 100.0f;
        const Vec2 at = from + (to - from) * t;
        benchmark::DoNotOptimize(board.CheckMatch(held, at).size());
    }
}
BENCHMARK(BM_PuzzleDragStep);

void BM_PuzzleSolveEveryLevel(benchmark::State& state) {
    for (auto _ : state) {
        int solved = 0;
        for (int world = 1; world <= Const::WORLD_COUNT; ++world)
            for (int level = 1; level <= Const::MAX_LEVEL; ++level)
                if (const std::optional<LevelLayout> layout = LoadLevel(world, level))
                    solved += SolveLevel(*layout).placements.has_value();
        if (solved != Const::WORLD_COUNT * Const::MAX_LEVEL) state.SkipWithError("not all solved");
    }
}
BENCHMARK(BM_PuzzleSolveEveryLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mb
