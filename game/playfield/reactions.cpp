#include "reactions.h"

#include "../platform.h"
#include "flask_blast.h"

namespace {

// Neighbour steps as changes of the cell index (a column is 12 cells).
constexpr int32_t STEP_UP = -1;
constexpr int32_t STEP_DOWN = 1;
constexpr int32_t STEP_LEFT = -BOARD_ROWS;
constexpr int32_t STEP_RIGHT = BOARD_ROWS;

void Launch(Cell& pin, int32_t direction, bool mark) {
    pin.code = direction + -pin.code;
    pin.launched = 1;
    if (mark) {
        pin.moved = 1;
    }
}

// A balloon struck at its last visit turns into a pop and blows the resting pins around it away;
// the one below it is destroyed. Neighbours are treated in a fixed order.
void Burst(PlayState& state, int32_t column, int32_t row) {
    Cell* board = state.board;
    const int32_t here = CellIndex(column, row);
    state.popped += 1;
    board[here].code = CODE_POP;
    PlayClap();

    const bool top = row == 0;
    const bool bottom = row == FLOOR_ROW;
    const bool leftEdge = column == 0;
    const bool rightEdge = column == LAST_COLUMN;

    if (!top && IsRestingPin(board[here + STEP_UP].code)) {
        Launch(board[here + STEP_UP], FLY_UP, true);
    }
    if (!leftEdge && !top && IsRestingPin(board[here + STEP_LEFT + STEP_UP].code)) {
        Launch(board[here + STEP_LEFT + STEP_UP], FLY_UP_LEFT, true);
    }
    if (!leftEdge && IsRestingPin(board[here + STEP_LEFT].code)) {
        Launch(board[here + STEP_LEFT], FLY_LEFT, false);
    }
    if (!leftEdge && !bottom && IsRestingPin(board[here + STEP_LEFT + STEP_DOWN].code)) {
        Launch(board[here + STEP_LEFT + STEP_DOWN], FLY_DOWN_LEFT, false);
    }
    // An up-right pin resting on its own partner balloon (the right neighbour) stays: it strikes
    // that balloon later in this same pass. The down-right pin then stays too, and the right
    // balloon's own burst destroys it.
    bool upRightStayed = false;
    if (!rightEdge && !top) {
        Cell& upRight = board[here + STEP_RIGHT + STEP_UP];
        if (IsRestingPin(upRight.code)) {
            if (board[here + STEP_RIGHT].code == PartnerOfRestingPin(upRight.code)) {
                upRightStayed = true;
            } else {
                Launch(upRight, FLY_UP_RIGHT, true);
            }
        }
    }
    if (!rightEdge && IsRestingPin(board[here + STEP_RIGHT].code)) {
        Launch(board[here + STEP_RIGHT], FLY_RIGHT, true);
    }
    if (!rightEdge && !bottom && !upRightStayed &&
        IsRestingPin(board[here + STEP_RIGHT + STEP_DOWN].code)) {
        Launch(board[here + STEP_RIGHT + STEP_DOWN], FLY_DOWN_RIGHT, true);
    }
    if (!bottom && IsRestingPin(board[here + STEP_DOWN].code)) {
        Clear(board[here + STEP_DOWN]);
    }
}

// A pin that cannot go on: one that has not yet made a step vanishes, any other comes to rest.
void Block(Cell& pin) {
    if (pin.launched != 0) {
        Clear(pin);
    } else {
        pin.code = -(pin.code & COLOR_MASK);
    }
}

// What a flying pin does with the cell it tries to enter: which direction it takes on, whether the
// target is marked, whether it rests on arrival, and what ends its flight otherwise.
struct FlightRule {
    int32_t direction;
    int32_t columnChange;
    int32_t rowChange;
    int32_t nextDirection;  // 0: comes to rest on arrival
    bool marksTarget;
    bool setsOffFlask;
    bool vanishesWhenStopped;  // the upward arcs vanish where the others are blocked
};

constexpr FlightRule FLIGHT_RULES[] = {
    {FLY_UP_LEFT, -1, -1, FLY_LEFT, true, true, true},
    {FLY_LEFT, -1, 0, FLY_DOWN_LEFT, false, true, false},
    {FLY_DOWN_LEFT, -1, 1, 0, false, false, false},
    {FLY_UP_RIGHT, 1, -1, FLY_RIGHT, true, true, true},
    {FLY_RIGHT, 1, 0, FLY_DOWN_RIGHT, true, true, false},
    {FLY_DOWN_RIGHT, 1, 1, 0, false, false, false},
};

void Stop(Cell& pin, const FlightRule& rule) {
    if (rule.vanishesWhenStopped) {
        Clear(pin);
    } else {
        Block(pin);
    }
}

void RiseStraightUp(PlayState& state, int32_t column, int32_t row) {
    Cell& pin = state.board[CellIndex(column, row)];
    const int32_t color = pin.code & COLOR_MASK;
    if (pin.flown == 3) {
        pin.flown = 0;
        pin.code = -color;
        return;
    }
    if (row == 0) {
        // The top of the board ends the rise; the pin rests at its next visit, even unlaunched.
        pin.flown = 3;
        return;
    }
    Cell& target = state.board[CellIndex(column, row - 1)];
    if (target.code == CODE_EMPTY) {
        target.code = pin.code;
        target.flown = pin.flown + 1;
        target.moved = 1;
        Clear(pin);
        return;
    }
    if (target.code == PartnerOfColor(color)) {
        target.triggered = 1;
        target.moved = 1;
        state.chain += FLYING_STRIKE_POINTS;
    } else if (target.code == CODE_FLASK) {
        FlaskBlast(state, column, row - 1);
    }
    Block(pin);
}

void Fly(PlayState& state, int32_t column, int32_t row) {
    Cell& pin = state.board[CellIndex(column, row)];
    const int32_t direction = pin.code & DIRECTION_MASK;
    if (direction == FLY_UP) {
        RiseStraightUp(state, column, row);
        return;
    }
    for (const FlightRule& rule : FLIGHT_RULES) {
        if (rule.direction != direction) {
            continue;
        }
        const int32_t color = pin.code & COLOR_MASK;
        const int32_t toColumn = column + rule.columnChange;
        const int32_t toRow = row + rule.rowChange;
        if (toColumn < 0 || toColumn > LAST_COLUMN || toRow < 0 || toRow > FLOOR_ROW) {
            Stop(pin, rule);
            return;
        }
        Cell& target = state.board[CellIndex(toColumn, toRow)];
        if (target.code == CODE_EMPTY) {
            target.code = rule.nextDirection == 0 ? -color : rule.nextDirection + color;
            if (rule.marksTarget) {
                target.moved = 1;
            }
            Clear(pin);
            return;
        }
        if (target.code == PartnerOfColor(color)) {
            target.triggered = 1;
            if (rule.marksTarget) {
                target.moved = 1;
            }
            state.chain += FLYING_STRIKE_POINTS;
        } else if (target.code == CODE_FLASK && rule.setsOffFlask) {
            FlaskBlast(state, toColumn, toRow);
        }
        Stop(pin, rule);
        return;
    }
}

}  // namespace

int32_t ReactionPass(PlayState& state) {
    bool active = false;
    for (int32_t column = 0; column < BOARD_COLUMNS; ++column) {
        for (int32_t row = FLOOR_ROW; row >= 0; --row) {
            Cell& cell = state.board[CellIndex(column, row)];
            if (cell.moved != 0) {
                cell.moved = 0;
                active = true;
                continue;
            }
            const int32_t code = cell.code;
            if (IsRestingPin(code)) {
                if (row != FLOOR_ROW &&
                    state.board[CellIndex(column, row + 1)].code == PartnerOfRestingPin(code)) {
                    state.board[CellIndex(column, row + 1)].triggered = 1;
                    state.chain += RESTING_STRIKE_POINTS;
                    active = true;
                }
            } else if (IsBalloon(code)) {
                if (cell.triggered != 0) {
                    Burst(state, column, row);
                    active = true;
                }
            } else if (IsFlyingPin(code)) {
                active = true;
                Fly(state, column, row);
            } else if (code == CODE_EMPTY || code == CODE_POP) {
                Clear(cell);
            }
        }
    }
    return active ? 0 : 1;
}
