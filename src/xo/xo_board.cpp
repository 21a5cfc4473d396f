/*
 * Holds the marks and picks the phone's reply. StepX records the player's move and copies step
 * into stepTemp; the phone's next placement pushes step past it, which is how PhoneMoved knows the
 * turn is spent. PhoneAnswer therefore has to follow a successful StepX.
 */
#include "xo/xo_board.h"

namespace mb {

std::string_view NameOf(XOMark mark) {
    switch (mark) {
        case XOMark::O:
            return "O";
        case XOMark::X:
            return "X";
        case XOMark::None:
            break;
    }
    return "";
}

void XOBoard::Place(int cell, XOMark mark) {
    cells[static_cast<size_t>(cell)] = mark;
    ++step;
}

bool XOBoard::StepX(int cell) {
    if (cell < 0 || cell >= CELLS || !IsFree(cell)) return false;
    Place(cell, XOMark::X);
    stepTemp = step;
    return true;
}

// Each stage runs only if the earlier ones placed nothing. With X on 0 and 1, O on 4 and the rest
// free, no O pair exists, so rule {0, 1, 2} blocks at 2 and the random stage is skipped.
int XOBoard::PhoneAnswer(const CellDraw& draw) {
    int cell = NO_CELL;
    if (!PhoneMoved()) cell = SmartComputerStep(XOMark::O, XOMark::O);
    if (!PhoneMoved()) cell = SmartComputerStep(XOMark::X, XOMark::O);
    if (!PhoneMoved()) cell = StepO(draw);
    return cell;
}

int XOBoard::SmartComputerStep(XOMark watched, XOMark placed) {
    if (won) return NO_CELL;
    for (const XORule& rule : PHONE_RULES) {
        if (cells[static_cast<size_t>(rule.first)] != watched ||
            cells[static_cast<size_t>(rule.second)] != watched)
            continue;
        // Only the first placement counts: later rules are refused once the phone has moved.
        if (SmartComputerTurn(rule.target, placed)) return rule.target;
    }
    return NO_CELL;
}

bool XOBoard::SmartComputerTurn(int squareNumber, XOMark placed) {
    if (!IsFree(squareNumber) || PhoneMoved()) return false;
    Place(squareNumber, placed);
    return true;
}

int XOBoard::StepO(const CellDraw& draw) {
    while (!won) {
        const int cell = draw();
        if (cell >= 0 && cell < CELLS && IsFree(cell)) {
            Place(cell, XOMark::O);
            return cell;
        }
        // Checked after a failed draw, so a full board ends the loop instead of drawing forever.
        if (step > CELLS - 1) break;
    }
    return NO_CELL;
}

const XOLine* XOBoard::CompletedLine(XOMark player) const {
    for (const XOLine& line : WIN_LINES) {
        bool whole = true;
        for (int cell : line.cells) whole = whole && cells[static_cast<size_t>(cell)] == player;
        if (whole) return &line;
    }
    return nullptr;
}

}  // namespace mb
