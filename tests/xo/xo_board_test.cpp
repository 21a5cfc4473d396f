// The board and the phone's rules on their own: which cell the phone answers with, and which
// line counts as the winning one.
#include "xo/xo_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace mb {
namespace {

// A board from nine characters, row by row: 'X', 'O' or '.'.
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

std::string Cells(const XOBoard& board) {
    std::string s;
    for (XOMark m : board.cells) s += m == XOMark::None ? "." : std::string(NameOf(m));
    return s;
}

// A random source that must not be asked; it ends the move rather than draw for ever.
int NoRandom() {
    ADD_FAILURE() << "the phone moved at random";
    throw std::logic_error("the phone moved at random");
}

TEST(XOBoard, EveryRuleTargetsTheThirdCellOfTheLineItsTwoCellsShare) {
    for (const XORule& rule : PHONE_RULES) {
        std::vector<int> cells{rule.first, rule.second, rule.target};
        std::sort(cells.begin(), cells.end());
        const bool onALine = std::any_of(WIN_LINES.begin(), WIN_LINES.end(), [&](const XOLine& l) {
            return std::vector<int>(l.cells.begin(), l.cells.end()) == cells;
        });
        EXPECT_TRUE(onALine) << rule.first << "," << rule.second << " -> " << rule.target;
    }
}

TEST(XOBoard, ThePhoneWinsBeforeItBlocksTakesTheEarliestRuleAndElsePlaysAtRandom) {
    struct Case {
        const char* what;
        std::string_view before;
        std::string_view after;
    };
    const Case cases[] = {
        // O on 4 and 5 completes with 3 (rule 13); blocking X's 0, 1 would take 2 (rule 9).
        {"its own line before the player's", "XX..OO...", "XX.OOO..."},
        // X threatens 4 (rule 2) and 2 (rule 20): only the earlier is blocked.
        {"only the earliest of two blocks", "O..X.X.OX", "O..XOX.OX"},
        {"a block whose target is taken goes to the next rule", "XOX...X.O", "XOXO..X.O"},
        {"its own line in rule order", "O.O...O..", "OOO...O.."},
    };
    for (const Case& c : cases) {
        XOBoard board = BoardOf(c.before);
        board.PhoneAnswer(NoRandom);
        EXPECT_EQ(Cells(board), c.after) << c.what;
        EXPECT_EQ(board.step, board.stepTemp + 1) << c.what;
    }

    XOBoard open = BoardOf("X........");
    std::vector<int> draws{0, 0, 6};
    EXPECT_EQ(open.PhoneAnswer([&draws] {
        const int d = draws.front();
        draws.erase(draws.begin());
        return d;
    }),
              6)
        << "a taken cell is drawn again";
    EXPECT_EQ(Cells(open), "X.....O..");
}

TEST(XOBoard, ThePhoneDoesNotAnswerAWinOrAFullBoard) {
    XOBoard won = BoardOf("XXX.OO...");
    won.won = true;
    EXPECT_EQ(won.PhoneAnswer(NoRandom), XOBoard::NO_CELL);
    EXPECT_EQ(Cells(won), "XXX.OO...");

    XOBoard full = BoardOf("XOXXOOOXX");
    EXPECT_EQ(full.PhoneAnswer([] { return 4; }), XOBoard::NO_CELL);
    EXPECT_EQ(full.step, 9);
}

TEST(XOBoard, ATakenCellRefusesThePlayer) {
    XOBoard board = BoardOf("O........");
    EXPECT_FALSE(board.StepX(0));
    EXPECT_FALSE(board.StepX(9));
    EXPECT_EQ(board.step, 1);
    EXPECT_TRUE(board.StepX(1));
    EXPECT_EQ(board.step, 2);
    EXPECT_EQ(board.stepTemp, 2);
}

TEST(XOBoard, TheFirstCompleteLineInTableOrderIsTheOneStruck) {
    struct Case {
        std::string_view cells;
        int stroke;
    };
    const Case cases[] = {
        {"XXXX..X..", 0},  // the top row comes before the left column
        {"X...X...X", 7},  // the falling diagonal is stroke 7
        {"..X.X.X..", 6},  // the rising one is stroke 6
        {"X..X..X..", 3},
    };
    for (const Case& c : cases) {
        const XOLine* line = BoardOf(c.cells).CompletedLine(XOMark::X);
        ASSERT_NE(line, nullptr) << c.cells;
        EXPECT_EQ(line->stroke, c.stroke) << c.cells;
    }
    EXPECT_EQ(BoardOf("XX.OO.X..").CompletedLine(XOMark::X), nullptr);
}

}  // namespace
}  // namespace mb
