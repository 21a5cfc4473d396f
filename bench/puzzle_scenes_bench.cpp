// The puzzle's board scene headless on the largest level: building the scene (its cells, tray and
// pieces from the level and the saved board), and one frame while a piece is dragged across the
// board (the snap test, the slot highlight and the scene's other steps), a piece picked up with
// the keys and put back; and one frame of the world map once all its drifting hexagons are out.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_scenes.h"
#include "bench_session.h"
#include "platform/engine/canvas.h"
#include "platform/engine/input.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/runner/game_session.h"
#include "puzzle/puzzle_play.h"
#include "puzzle/pz_board_controller.h"
#include "puzzle/pz_scenes.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60;

struct BoardRun {
    BenchDataDir dir{"meadowby-puzzle-scene-bench"};
    std::unique_ptr<GameSession> session;
    BoardRun() {
        SessionOptions options = BenchOptions(dir);
        session = std::make_unique<GameSession>(options, RegisterGameScenes);
        PZGameState& state = GetEngine().Module<PZGameState>();
        state.chosenWorld = 4;
        state.chosenLevel = 60;
        GetEngine().LoadSceneNow(PZSceneNames::BOARD);
        for (int i = 0; i < 3; ++i) session->Frame(FRAME);
    }
    Engine& GetEngine() { return session->GetEngine(); }
};

void BM_PuzzleBoardSceneLoad(benchmark::State& state) {
    BoardRun run;
    for (auto _ : state) {
        run.GetEngine().LoadSceneNow(PZSceneNames::BOARD);
        run.session->Frame(FRAME);  // the controller's start builds the board
    }
}
BENCHMARK(BM_PuzzleBoardSceneLoad)->Unit(benchmark::kMicrosecond);

void BM_PuzzleBoardSceneDragFrame(benchmark::State& state) {
    BoardRun run;
    Engine& engine = run.GetEngine();
    PZBoardController* board = PZBoardController::instance.Get();
    if (!board || !board->HasLevel()) {
        state.SkipWithError("no board");
        return;
    }
    const Screen& screen = ScreenOf(engine);
    Input& input = engine.Module<Input>();
    const Vec2 tray = board->TrayPoint(0);
    input.QueuePointerDown(CanvasToScreenPoint(screen, tray));
    run.session->Frame(FRAME);
    const Vec2 a = PZBoardController::BOARD_CENTRE - PZBoardController::BOARD_AREA * 0.4f;
    const Vec2 b = PZBoardController::BOARD_CENTRE + PZBoardController::BOARD_AREA * 0.4f;
    int step = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(step++ % 97) / 96;
        input.QueuePointerMove(CanvasToScreenPoint(screen, a + (b - a) * t));
        run.session->Frame(FRAME);
    }
}
BENCHMARK(BM_PuzzleBoardSceneDragFrame)->Unit(benchmark::kMicrosecond);

// Picked up with the keys (every place the piece fits is found then) and put back: two frames.
void BM_PuzzleBoardSceneKeyPickUpAndBack(benchmark::State& state) {
    BoardRun run;
    Engine& engine = run.GetEngine();
    KeyboardFocus& focus = engine.Module<KeyboardFocus>();
    Input& input = engine.Module<Input>();
    for (int i = 0; i < 200 && !(focus.Focused() && focus.Focused()->Name() == "Piece_0"); ++i) {
        input.QueueKey(KeyCode::Tab);
        run.session->Frame(FRAME);
    }
    if (!focus.Focused() || focus.Focused()->Name() != "Piece_0") {
        state.SkipWithError("no piece focused");
        return;
    }
    for (auto _ : state) {
        input.QueueKey(KeyCode::Return);
        run.session->Frame(FRAME);
        input.QueueKey(KeyCode::Back);
        run.session->Frame(FRAME);
    }
}
BENCHMARK(BM_PuzzleBoardSceneKeyPickUpAndBack)->Unit(benchmark::kMicrosecond);

void BM_PuzzleWorldMapFrame(benchmark::State& state) {
    BoardRun run;
    run.GetEngine().LoadSceneNow(PZSceneNames::WORLD_MAP);
    for (int i = 0; i < 60 * 15; ++i) run.session->Frame(FRAME);
    for (auto _ : state) run.session->Frame(FRAME);
}
BENCHMARK(BM_PuzzleWorldMapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mb
