#include "settling.h"

#include "reactions.h"

SettleFlags settleFlags;

void SettleTick(PlayState& state, WindowHandle window) {
    if (settleFlags.compacted == 0) {
        settleFlags.compacted = CompactStep(state);
        if (settleFlags.compacted == 0) {
            return;
        }
    }
    if (ReactionPass(state) == 0) {
        settleFlags.reacted = 1;
        return;
    }
    if (settleFlags.reacted == 1) {
        // A run of passes has ended: the next tick compacts again.
        settleFlags.compacted = 0;
        settleFlags.reacted = 0;
        return;
    }
    settleFlags.compacted = 0;
    settleFlags.reacted = 0;
    state.needSpawn = -1;
    state.phase = PHASE_FALLING;
    KillGameTimer(window);
    ArmGameTimer(window, state.interval);
}

int32_t CompactStep(PlayState& state) {
    int32_t result = 1;
    for (int32_t column = 0; column < BOARD_COLUMNS; ++column) {
        // Bottom up, so a whole stack over a gap drops by exactly one row per step.
        for (int32_t row = FLOOR_ROW - 1; row >= 0; --row) {
            Cell& above = state.board[CellIndex(column, row)];
            Cell& below = state.board[CellIndex(column, row + 1)];
            if (above.code != CODE_EMPTY && below.code == CODE_EMPTY) {
                below.code = above.code;
                Clear(above);
                result = 0;
            }
        }
    }
    return result;
}
