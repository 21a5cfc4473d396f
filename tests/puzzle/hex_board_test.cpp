// The board's rules: where cells lie, where a moved piece lands, when a drop snaps, the full
// board, the saved board and the hint.
#include "puzzle/hex_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/random.h"
#include "puzzle/game_level.h"
#include "puzzle/level_solver.h"

namespace mb {
namespace {

// A board of `cols` x `rows` slots with the given extra cells (e.g. blocked "2,2,1").
LevelLayout Layout(int cols, int rows, const std::string& pieces, const std::string& extra = "") {
    // Slots are written column by column and joined with bars: 2 x 1 slots give "0,0|1,0". Extra
    // cells follow at the end, so a test can count on the order of the cells.
    std::string positions;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            positions +=
                (positions.empty() ? "" : "|") + std::to_string(c) + "," + std::to_string(r);
    if (!extra.empty()) positions += "|" + extra;
    LevelParse parsed = ParseLevel({positions, pieces});
    // An ASSERT needs a function that returns void, so a bad text is only recorded here and the
    // test goes on with an empty layout.
    EXPECT_TRUE(parsed.layout) << parsed.error;
    return parsed.layout.value_or(LevelLayout{});
}

TEST(HexBoard, CellCentresFollowTheHalfShiftedColumns) {
    struct Case {
        Cell cell;
        Vec2 centre;
    };
    // Columns lie 63 apart and rows 72.744, with odd columns shifted by half a row. For (2,3) that
    // gives x = 42 + 2 * 63 = 168 and y = 36.372 + 3 * 72.744 = 254.604. For (1,0) the half row
    // adds up to y = 36.372 + 36.372 = 72.744.
    for (const Case& c : {Case{{0, 0}, {42, 36.372f}}, Case{{1, 0}, {105, 72.744f}},
                          Case{{2, 3}, {168, 254.604f}}}) {
        const Vec2 got = HexGrid::CellCentre(c.cell);
        EXPECT_NEAR(got.x, c.centre.x, 1e-3) << c.cell.col << "," << c.cell.row;
        EXPECT_NEAR(got.y, c.centre.y, 1e-3) << c.cell.col << "," << c.cell.row;
    }
}

TEST(HexBoard, AMovedPieceKeepsItsShape) {
    struct Case {
        const char* piece;
        Cell target;
        std::vector<Cell> expected;
    };
    // The last pair in each piece text is its tray position, the others are tiles. In the first
    // case the centre tile goes from (2,1) to (5,4). Its neighbour (3,1) lies half a row further
    // in y, and in column 6 only row 5 keeps that distance, so (6,4) would bend the piece.
    const Case cases[] = {
        // Odd move onto an odd column: the odd relative column drops one row further.
        {"2,1-3,1-0,0", {5, 4}, {{5, 4}, {6, 5}}},
        // Even move: a plain translation.
        {"2,1-3,1-0,0", {4, 4}, {{4, 4}, {5, 4}}},
        // Odd move onto an even column shifts the other way.
        {"3,1-4,1-0,0", {4, 4}, {{4, 4}, {5, 3}}},
        // A tile left of the centre tile keeps its place too.
        {"3,1-2,1-0,0", {4, 4}, {{4, 4}, {3, 3}}},
    };
    for (const Case& c : cases) {
        LevelParse parsed = ParseLevel({"0,0", c.piece});
        ASSERT_TRUE(parsed.layout) << parsed.error;
        const HexBoard board(*parsed.layout, {});
        EXPECT_EQ(board.GetMatchPositions(0, c.target), c.expected) << c.piece;
        // The shape seen on screen: every tile keeps its offset from the centre tile.
        const std::vector<Cell> cells = board.GetMatchPositions(0, c.target);
        const BoardPiece& p = board.Piece(0);
        // Column and row differences may change with the parity of the column, so the shape is
        // compared by the distances between centres. Both lists hold the tiles in the same order,
        // which lets one index pair them.
        for (size_t i = 0; i < cells.size(); ++i) {
            const Vec2 was = HexGrid::CellCentre(p.defaultPositions[i]) -
                             HexGrid::CellCentre(p.defaultPositions[0]);
            const Vec2 now = HexGrid::CellCentre(cells[i]) - HexGrid::CellCentre(cells[0]);
            EXPECT_NEAR(was.x, now.x, 1e-3) << c.piece;
            EXPECT_NEAR(was.y, now.y, 1e-3) << c.piece;
        }
    }
}

TEST(HexBoard, ADropSnapsOnlyWithinTheSnapDistanceOfTheNearestFreeSlot) {
    struct Case {
        float offset;  // board units from the slot's centre, straight up
        float worldPerBoardUnit;
        bool snaps;
    };
    // The limit is 0.4 world units, so its size in board units depends on the scale: 40 at 0.01
    // and 20 at 0.02. An offset of 39.9 gives 0.399 and snaps, 40.1 gives 0.401 and does not. The
    // last case, 30 at 0.02, is 0.6 and fails, though at 0.01 it would be 0.3 and snap.
    const Case cases[] = {
        {0, 0.01f, true},     {39.9f, 0.01f, true},  {40.1f, 0.01f, false},
        {19.9f, 0.02f, true}, {20.1f, 0.02f, false}, {30, 0.02f, false},
    };
    for (const Case& c : cases) {
        // One slot alone: the nearest one is always (0,0).
        HexBoard board(Layout(1, 1, "0,0-5,5"), {});
        board.PickUp(0);
        const Vec2 at = HexGrid::CellCentre({0, 0}) + Vec2{0, c.offset};
        // CheckMatch returns the cells the piece would cover, or none when it would not snap. Drop
        // takes no position, so its outcome hangs on this call coming first.
        const bool snapped = !board.CheckMatch(0, at, c.worldPerBoardUnit).empty();
        EXPECT_EQ(snapped, c.snaps) << c.offset << " at scale " << c.worldPerBoardUnit;
        EXPECT_EQ(board.Drop(0), c.snaps);
        // A refused piece is first on its way back; it counts as in the tray only after
        // ArrivedInTray.
        EXPECT_EQ(board.Piece(0).status, c.snaps ? PieceStatus::OnBoard : PieceStatus::OnTween);
    }
}

TEST(HexBoard, ADropWithALandingCellBlockedCoveredOrOffTheBoardGoesBackToTheTray) {
    // Slots 0..2 x 0..2 and a blocked cell (3,0). Piece 0 is two tiles across a column, piece 1
    // one tile.
    const std::string pieces = "0,0-1,0-9,9|1,1-8,8";
    struct Case {
        const char* what;
        Cell target;
        bool coverFirst;
    };
    // With the centre tile on the target, the second tile lands in the next column. Target (2,0)
    // sends it to (3,0), which is blocked; (2,2) sends it to (3,2), which does not exist; (0,1)
    // sends it to (1,1), where piece 1 already lies.
    const Case cases[] = {
        {"second tile on the blocked cell", {2, 0}, false},
        {"second tile off the board", {2, 2}, false},
        {"second tile on a covered slot", {0, 1}, true},
    };
    for (const Case& c : cases) {
        HexBoard board(Layout(3, 3, pieces, "3,0,1"), {});
        ASSERT_FALSE(board.IsSlot({3, 0}));
        if (c.coverFirst) {
            ASSERT_TRUE(board.Place(1, {1, 1}));
        }
        board.PickUp(0);
        // The piece is held exactly over the target's centre, so distance cannot be the reason for
        // the refusal.
        EXPECT_TRUE(board.CheckMatch(0, HexGrid::CellCentre(c.target)).empty()) << c.what;
        EXPECT_FALSE(board.Drop(0)) << c.what;
        board.ArrivedInTray(0);
        EXPECT_EQ(board.Piece(0).status, PieceStatus::OnBottom) << c.what;
        // The target slot itself is free, so this shows that a refused drop does not leave the
        // piece half placed.
        EXPECT_FALSE(board.IsCovered(c.target)) << c.what;
    }
}

TEST(HexBoard, APieceSnapsToTheNearestFreeSlotAndFreesItsCellsWhenPickedUp) {
    HexBoard board(Layout(3, 1, "0,0-9,9|1,0-8,8"), {});
    ASSERT_TRUE(board.Place(1, {1, 0}));
    // Right over the covered slot (1,0): its nearest free slot (0,0) is 63+ units away.
    board.PickUp(0);
    EXPECT_TRUE(board.CheckMatch(0, HexGrid::CellCentre({1, 0})).empty());
    // The offset (3,-3) is about 4.2 units long, well inside the snap distance.
    EXPECT_EQ(board.CheckMatch(0, HexGrid::CellCentre({2, 0}) + Vec2{3, -3}),
              (std::vector<Cell>{{2, 0}}));
    ASSERT_TRUE(board.Drop(0));
    EXPECT_EQ(board.Piece(0).boardCentre, (Cell{2, 0}));
    // Picking a piece up from the board gives its slot back at once, before it is dropped
    // anywhere.
    board.PickUp(1);
    EXPECT_FALSE(board.IsCovered({1, 0}));
    EXPECT_EQ(board.Piece(1).status, PieceStatus::Dragging);
}

TEST(HexBoard, TheBoardIsFullWithoutTheExtraPiecesAndFadesAlongTheDiagonals) {
    // 2 x 2 slots: two vertical pairs and an extra single piece.
    HexBoard board(Layout(2, 2, "1,0-1,1-0,0|0,0-0,1-3,0|0,0-6,0-r"), {});
    EXPECT_TRUE(board.Place(0, {1, 0}));
    EXPECT_FALSE(board.IsFull());
    EXPECT_TRUE(board.Place(1, {0, 0}));
    // The extra piece is still in the tray: a full board means that the slots are covered, not
    // that the pieces are used up.
    EXPECT_TRUE(board.IsFull());
    EXPECT_EQ(board.Piece(2).status, PieceStatus::OnBottom);

    const std::vector<BoardTile> tiles = board.TilesInFadeOrder();
    ASSERT_EQ(tiles.size(), 4u);
    // The key is column plus row, and ties are allowed: (0,1) and (1,0) both give 1 and may come
    // in either order.
    for (size_t i = 1; i < tiles.size(); ++i)
        EXPECT_LE(tiles[i - 1].cell.col + tiles[i - 1].cell.row,
                  tiles[i].cell.col + tiles[i].cell.row);

    // Only the two pieces on the board are saved; the extra one in the tray leaves no entry.
    const LevelPrefs saved = board.SavePrefs();
    ASSERT_EQ(saved.piecesPrefs.size(), 2u);
    EXPECT_EQ(saved.piecesPrefs[0].id, 0);
    EXPECT_EQ(saved.piecesPrefs[0].boardPosition, "1,0");
    EXPECT_EQ(LevelPrefsText(saved),
              R"({"piecesPrefs":[{"boardPosition":"1,0","id":0},{"boardPosition":"0,0","id":1}]})");

    board.Replay();
    EXPECT_FALSE(board.IsFull());
    EXPECT_FALSE(board.IsCovered({0, 0}));
}

TEST(HexBoard, ASavedBoardIsRestoredUnlessAPieceWouldLandOffItsFreeSlots) {
    const LevelLayout layout = Layout(3, 2, "0,0-0,1-9,9|1,0-1,1-8,8|2,0-2,1-7,7");
    // Piece 1 is saved away from its own solution place, at the one of piece 2. A save may hold
    // wrong moves as long as the tiles land on free slots.
    const HexBoard restored(
        layout, *ParseLevelPrefs(R"({"piecesPrefs":[{"id":1,"boardPosition":"2,0"}]})"));
    EXPECT_FALSE(restored.SaveDiscarded());
    EXPECT_EQ(restored.Piece(1).status, PieceStatus::OnBoard);
    EXPECT_TRUE(restored.IsCovered({2, 1}));
    EXPECT_EQ(restored.Piece(0).status, PieceStatus::OnBottom);

    // Each text opens with a valid entry for piece 0, so the checks below prove that one bad entry
    // discards the whole save. The second entries are, in turn, a landing on the covered slot
    // (0,1), a cell off the board, an unknown piece, the same piece twice and a column that is not
    // a whole number.
    const char* bad[] = {
        R"({"piecesPrefs":[{"id":0,"boardPosition":"0,0"},{"id":1,"boardPosition":"0,1"}]})",
        R"({"piecesPrefs":[{"id":0,"boardPosition":"0,0"},{"id":2,"boardPosition":"4,0"}]})",
        R"({"piecesPrefs":[{"id":0,"boardPosition":"0,0"},{"id":7,"boardPosition":"1,0"}]})",
        R"({"piecesPrefs":[{"id":0,"boardPosition":"0,0"},{"id":0,"boardPosition":"1,0"}]})",
        R"({"piecesPrefs":[{"id":0,"boardPosition":"0,0"},{"id":1,"boardPosition":"1.5,0"}]})",
    };
    for (const char* text : bad) {
        const std::optional<LevelPrefs> prefs = ParseLevelPrefs(text);
        // These texts are well formed as saves; it is the board that turns them down, since only
        // it knows the slots and pieces.
        ASSERT_TRUE(prefs) << text;
        const HexBoard board(layout, *prefs);
        EXPECT_TRUE(board.SaveDiscarded()) << text;
        for (const BoardPiece& p : board.Pieces())
            EXPECT_EQ(p.status, PieceStatus::OnBottom) << text;
        EXPECT_FALSE(board.IsCovered({0, 0})) << text;
    }
    // Here the parser itself fails: cut-off JSON, an array in place of an object, an id that is
    // text, and bytes that are not UTF-8.
    for (const char* text : {"{", "[]", R"({"piecesPrefs":[{"id":"x"}]})", "\xff\xfe"}) {
        EXPECT_FALSE(ParseLevelPrefs(text)) << text;
    }
}

TEST(HexBoard, AHintShowsAMisplacedPieceFirstThenTrayPiecesButNeverAnExtraOne) {
    // Two same-shape singles at (0,0) and (1,0), a pair (0,1)-(1,1)... and an extra single.
    HexBoard board(Layout(2, 2, "0,0-9,9|1,0-8,8|0,1-1,1-7,7|0,0-6,6-r"), {});
    // A same-shape piece on another's solution cell lies right; the extra is never hinted.
    ASSERT_TRUE(board.Place(0, {1, 0}));
    ASSERT_TRUE(board.Place(3, {0, 0}));
    // The result includes the piece asked about and the extra one; shape alone decides.
    EXPECT_EQ(board.FindSamePieces(0), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(board.ShowHint(), 1);  // the first tray piece
    EXPECT_EQ(board.ShowHint(), 2);
    // Pieces 1 and 2 have been hinted, piece 0 lies on a solution place of its shape and piece 3
    // is extra, so none is left.
    EXPECT_EQ(board.ShowHint(), std::nullopt);

    // A piece off its shape's solution places is shown before any tray piece.
    HexBoard wrong(Layout(3, 2, "0,0-9,9|1,0-8,8|0,1-1,1-7,7"), {});
    // The single pieces belong on (0,0) and (1,0), so (2,1) is a free slot but a wrong one.
    ASSERT_TRUE(wrong.Place(0, {2, 1}));
    EXPECT_EQ(wrong.ShowHint(), 0);
    EXPECT_EQ(wrong.HintPieces(), (std::set<int>{0}));
    EXPECT_EQ(wrong.ShowHint(), 1);
}

TEST(GameLevel, BadLevelTextIsReportedNotTrusted) {
    // Among the less plain cases, a piece needs at least one tile and a tray position, so "0,0"
    // alone is too short. 9999999999 does not fit a 32-bit int, and row 5000 is a readable number
    // but still out of range.
    const GameLevel bad[] = {
        {"", "0,0-1,1"},
        {"0,0|x,1", "0,0-1,1"},
        {"0,0", ""},
        {"0,0", "0,0"},
        {"0,0", "0,0-1"},
        {"0,0", "0,0-1,1,1"},
        {"0,0|1", "0,0-1,1"},
        {"0,0", "r"},
        {"0,0", "0,0-9999999999,1"},
        {"0,0|0,5000", "0,0-1,1"},
    };
    for (const GameLevel& level : bad) {
        const LevelParse parsed = ParseLevel(level);
        EXPECT_FALSE(parsed.layout) << level.positions << " / " << level.pieces;
        EXPECT_FALSE(parsed.error.empty());
    }
    // A third number of 1 marks a blocked cell, the last pair of a piece is its tray position, and
    // a closing "r" marks an extra piece.
    const LevelParse good = ParseLevel({"0,0|1,0|2,0,1", "0,0-1,0-4,0|0,0-2,0-r"});
    ASSERT_TRUE(good.layout) << good.error;
    EXPECT_TRUE(good.layout->cells[2].blocked);
    EXPECT_EQ(good.layout->pieces[0].cells, (std::vector<Cell>{{0, 0}, {1, 0}}));
    EXPECT_EQ(good.layout->pieces[0].bottomPosition, (Cell{4, 0}));
    EXPECT_TRUE(good.layout->pieces[1].isExtra);
    EXPECT_EQ(LevelText(*good.layout).pieces, "0,0-1,0-4,0|0,0-2,0-r");
}

TEST(GameLevel, DamagedTextNeverBreaksTheParserOrTheBoard) {
    // A real level with characters changed, dropped or added at random.
    const GameLevel good{"0,0|0,1|1,0|1,1|2,0|2,1,1", "0,0-0,1-4,0|1,0-1,1-2,0-7,0|0,0-8,0-r"};
    // The fixed seed makes each run damage the texts in the same way, so a failure can be
    // repeated.
    Random random(11);
    const std::string alphabet = "0123456789,|-r";
    const auto damage = [&](std::string t) {
        // The upper bound of Range is excluded, so this makes one to three changes. A text emptied
        // on the way ends the loop, because there is no position left to pick.
        for (int n = random.Range(1, 4); n > 0 && !t.empty(); --n) {
            const size_t at = static_cast<size_t>(random.Range(0, static_cast<int>(t.size())));
            const char c = alphabet[static_cast<size_t>(random.Range(0, 14))];
            switch (random.Range(0, 3)) {
                case 0:
                    t[at] = c;
                    break;
                case 1:
                    t.erase(at, 1);
                    break;
                default:
                    t.insert(at, 1, c);
            }
        }
        return t;
    };
    int built = 0;
    for (int i = 0; i < 3000; ++i) {
        // Values in a braced list are evaluated from left to right, so the positions draw their
        // random numbers before the pieces with any compiler.
        const LevelParse parsed = ParseLevel({damage(good.positions), damage(good.pieces)});
        if (!parsed.layout) continue;
        ++built;
        HexBoard board(*parsed.layout,
                       *ParseLevelPrefs(R"({"piecesPrefs":[{"id":0,"boardPosition":"1,1"}]})"));
        for (const BoardPiece& piece : board.Pieces()) {
            // Tries blocked cells as well as slots and ignores the answers: the point is that each
            // call returns, whatever the odd layout.
            for (const BoardCell& cell : board.Cells()) board.Place(piece.id, cell.cell);
            board.PickUp(piece.id);
            board.CheckMatch(piece.id, {0, 0});
            board.Drop(piece.id);
        }
        board.ShowHint();
        SolveLevel(*parsed.layout, 10'000);
    }
    // If every damaged text were refused, the board would never be tried and the test would pass
    // without meaning.
    EXPECT_GT(built, 0);
}

}  // namespace
}  // namespace mb
