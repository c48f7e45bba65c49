/*
 * Moves the three falling pieces across the board, where they lie as ordinary cells: state.trio
 * holds just their positions, while the codes stay in the board. The fall, the shifts and the turn
 * each test the target cells first and then hand the new positions to MoveTrio, which checks
 * nothing itself. The tests rely on the trio being a straight line with trio[1] in the middle.
 * When the way down is blocked, Land hands the pieces over to the settling cycle where they lie.
 */
#include "trio_control.h"

namespace {

bool IsEmpty(const PlayState& state, int32_t column, int32_t row) {
    return state.board[CellIndex(column, row)].code == CODE_EMPTY;
}

bool IsEmptyAt(const PlayState& state, Position position, int32_t columnChange, int32_t rowChange) {
    return IsEmpty(state, position.column + columnChange, position.row + rowChange);
}

// Every move of the trio reads all three codes, clears all three cells, then writes all three, so
// a piece moving into a cell that another piece is leaving is never lost.
void MoveTrio(PlayState& state, const Position (&to)[3]) {
    int32_t codes[3];
    for (int32_t i = 0; i < 3; ++i) {
        codes[i] = state.board[CellIndex(state.trio[i].column, state.trio[i].row)].code;
    }
    // The old positions are still in state.trio here. Merged with the next loop, this clearing
    // could wipe a code just written.
    for (const Position& from : state.trio) {
        Clear(state.board[CellIndex(from.column, from.row)]);
    }
    for (int32_t i = 0; i < 3; ++i) {
        state.trio[i] = to[i];
        state.board[CellIndex(to[i].column, to[i].row)].code = codes[i];
    }
}

void MoveTrioBy(PlayState& state, int32_t columnChange, int32_t rowChange) {
    Position to[3];
    for (int32_t i = 0; i < 3; ++i) {
        to[i] = Position{state.trio[i].column + columnChange, state.trio[i].row + rowChange};
    }
    MoveTrio(state, to);
}

bool IsVertical(const PlayState& state) {
    return state.trio[0].column == state.trio[2].column;
}

}  // namespace

void FallStep(PlayState& state, WindowHandle window) {
    const Position& first = state.trio[0];
    const Position& last = state.trio[2];
    if (first.row == FLOOR_ROW || last.row == FLOOR_ROW) {
        Land(state, window);
        return;
    }
    bool blocked = false;
    // In a vertical trio only the lowest piece is tested, because the others have a piece of the
    // trio right below them and would look blocked.
    if (last.row > first.row) {
        blocked = !IsEmptyAt(state, last, 0, 1);
    } else if (last.row < first.row) {
        blocked = !IsEmptyAt(state, first, 0, 1);
    } else {
        // One blocked piece lands a level trio, even if the others hang over gaps.
        for (const Position& piece : state.trio) {
            if (!IsEmptyAt(state, piece, 0, 1)) {
                blocked = true;
                break;
            }
        }
    }
    if (blocked) {
        Land(state, window);
        return;
    }
    MoveTrioBy(state, 0, 1);
}

void Land(PlayState& state, WindowHandle window) {
    state.controlsLive = 0;
    state.phase = PHASE_SETTLING;
    ArmGameTimer(window, SETTLE_PERIOD);
}

void ShiftRight(PlayState& state) {
    const Position* trio = state.trio;
    if (trio[0].column == LAST_COLUMN || trio[2].column == LAST_COLUMN) {
        return;
    }
    if (IsVertical(state)) {
        for (int32_t i = 0; i < 3; ++i) {
            if (!IsEmptyAt(state, trio[i], 1, 0)) {
                return;
            }
        }
    } else {
        // A turn can leave either end on the right. With trio[0] in column 2 and trio[2] in column
        // 0 the difference is -2, so trio[0] leads. The other two pieces move into cells the trio
        // itself leaves, so they need no test.
        const Position& rightmost = trio[2].column - trio[0].column == -2 ? trio[0] : trio[2];
        if (!IsEmptyAt(state, rightmost, 1, 0)) {
            return;
        }
    }
    MoveTrioBy(state, 1, 0);
}

void ShiftLeft(PlayState& state) {
    const Position* trio = state.trio;
    if (trio[0].column == 0 || trio[2].column == 0) {
        return;
    }
    if (IsVertical(state)) {
        for (int32_t i = 0; i < 3; ++i) {
            if (!IsEmptyAt(state, trio[i], -1, 0)) {
                return;
            }
        }
    } else {
        const Position& leftmost = trio[0].column - trio[2].column == -2 ? trio[0] : trio[2];
        if (!IsEmptyAt(state, leftmost, -1, 0)) {
            return;
        }
    }
    MoveTrioBy(state, -1, 0);
}

void Rotate(PlayState& state, int32_t sense) {
    const Position middle = state.trio[1];
    // A turn here would put one end piece below the floor.
    if (middle.row == FLOOR_ROW) {
        return;
    }
    // Against a side wall the turn also carries the trio one column away from it; the cells
    // tested are where the middle and one end piece will go.
    Position newMiddle = middle;
    Position mustBeEmpty[2];
    // With its middle in a wall column the trio must be vertical, so it turns level into columns 0
    // to 2. Column 0 of that row is the middle's own cell, so only 1 and 2 are tested.
    if (middle.column == 0) {
        newMiddle.column = 1;
        mustBeEmpty[0] = Position{1, middle.row};
        mustBeEmpty[1] = Position{2, middle.row};
    } else if (middle.column == LAST_COLUMN) {
        newMiddle.column = LAST_COLUMN - 1;
        mustBeEmpty[0] = Position{LAST_COLUMN - 1, middle.row};
        mustBeEmpty[1] = Position{LAST_COLUMN - 2, middle.row};
    } else if (!IsVertical(state)) {
        mustBeEmpty[0] = Position{middle.column, middle.row - 1};
        mustBeEmpty[1] = Position{middle.column, middle.row + 1};
    } else {
        mustBeEmpty[0] = Position{middle.column - 1, middle.row};
        mustBeEmpty[1] = Position{middle.column + 1, middle.row};
    }
    for (const Position& cell : mustBeEmpty) {
        if (!IsEmpty(state, cell.column, cell.row)) {
            return;
        }
    }
    // trio[0] turns a quarter about the middle (rows grow downwards on screen); trio[2] takes the
    // opposite side.
    const int32_t dx = state.trio[0].column - middle.column;
    const int32_t dy = state.trio[0].row - middle.row;
    // With trio[0] right above the middle, dx is 0 and dy is -1; clockwise gives 1 and 0, which is
    // the cell to the right.
    const int32_t turnedDx = sense == TURN_CLOCKWISE ? -dy : dy;
    const int32_t turnedDy = sense == TURN_CLOCKWISE ? dx : -dx;
    const Position to[3] = {
        Position{newMiddle.column + turnedDx, newMiddle.row + turnedDy},
        newMiddle,
        Position{newMiddle.column - turnedDx, newMiddle.row - turnedDy},
    };
    MoveTrio(state, to);
}
