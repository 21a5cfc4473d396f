// The tic-tac-toe phone's move, headless: the answer on the board alone (its own line, a block,
// a random cell on an open and on a crowded board), and a whole touch on the panel (the player's
// mark, the phone's answer, the markers renamed and shown, the result checks). Budget: under
// 10 us per move. Run with --benchmark_repetitions=9 for a median.
#include <benchmark/benchmark.h>

#include <string_view>

#include "core/game_sounds.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "xo/tic_tac_toe_alg.h"
#include "xo/xo.h"
#include "xo/xo_board.h"

namespace mb {
namespace {

XOBoard BoardOf(std::string_view cells) {
    XOBoard board;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == '.') continue;
        board.cells[i] = cells[i] == 'X' ? XOMark::X : XOMark::O;
        ++board.step;
    }
    board.stepTemp = board.step;
    return board;
}

void PhoneAnswer(benchmark::State& state, std::string_view cells) {
    const XOBoard start = BoardOf(cells);
    Random random(7);
    const CellDraw draw = [&random] { return random.Range(0, XOBoard::CELLS); };
    for (auto _ : state) {
        XOBoard board = start;
        benchmark::DoNotOptimize(board.PhoneAnswer(draw));
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK_CAPTURE(PhoneAnswer, OwnLine, "XX..OO...");
BENCHMARK_CAPTURE(PhoneAnswer, EarliestBlock, "O..X.X.OX");
BENCHMARK_CAPTURE(PhoneAnswer, RandomOnAnOpenBoard, "X........");
// Two free cells and no line to complete or block: the random draw misses most of the time.
BENCHMARK_CAPTURE(PhoneAnswer, RandomOnACrowdedBoard, "XXOOOXX..");

// A touch on the centre of an empty board, through the panel's controller; the board is cleared
// outside the timing.
void PanelTouchAndAnswer(benchmark::State& state) {
    Engine engine;
    RegisterGameClips(engine.Module<AudioClips>());
    RegisterXOPanel(engine);
    engine.Instantiate(TEMPLATE_XO_PANEL);
    engine.RunFrame(1.0f / 60);
    TicTacToeAlg& alg = *engine.FindComponent<TicTacToeAlg>();
    for (auto _ : state) {
        alg.StepXorO("4");
        state.PauseTiming();
        alg.ResetTurnsGUI();
        state.ResumeTiming();
    }
}
BENCHMARK(PanelTouchAndAnswer);

}  // namespace
}  // namespace mb
