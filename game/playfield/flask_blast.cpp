/*
 * Marks the balloons around a flask as struck, leaving their bursts to later visits of the
 * reaction pass.
 */
#include "flask_blast.h"

constexpr int32_t FLASK_REACH = 3;

void FlaskBlast(PlayState& state, int32_t column, int32_t row) {
    for (int32_t c = column - FLASK_REACH; c <= column + FLASK_REACH; ++c) {
        if (c < 0 || c > LAST_COLUMN) {
            continue;
        }
        for (int32_t r = row - FLASK_REACH; r <= row + FLASK_REACH; ++r) {
            if (r < 0 || r > FLOOR_ROW) {
                continue;
            }
            Cell& cell = state.board[CellIndex(c, r)];
            if (IsBalloon(cell.code)) {
                cell.triggered = 1;
                // The next visit only clears this mark, so the balloon bursts at the one after.
                cell.moved = 1;
            }
        }
    }
    Clear(state.board[CellIndex(column, row)]);
}
