/*
 * Prepares a PlayState in two stages: ConstructPlayState builds it whole, and ResetGameState
 * clears it for a game. The reset keeps the cell positions and the running seed, so construction
 * must come first.
 */
#include "play_state.h"

#include "piece_supply.h"

void ConstructPlayState(PlayState& state, uint32_t calendarSeconds) {
    state = PlayState{};
    state.seed = calendarSeconds;
    for (int32_t column = 0; column < BOARD_COLUMNS; ++column) {
        // Hidden row 0 keeps position 0, 0; cell (3,1) stands at 140, 20.
        for (int32_t row = 1; row < BOARD_ROWS; ++row) {
            Cell& cell = state.board[CellIndex(column, row)];
            cell.x = FIELD_LEFT + TILE_SIZE * column;
            cell.y = FIELD_TOP + TILE_SIZE * (row - 1);
        }
    }
    for (int32_t i = 0; i < 3; ++i) {
        state.next[i].x = NEXT_LEFT + TILE_SIZE * i;
        state.next[i].y = NEXT_TOP;
    }
    state.phase = PHASE_FALLING;
    state.needSpawn = 1;
    state.paused = -1;
}

void ResetGameState(PlayState& state) {
    state.fastDrop = 0;
    state.popped = 0;
    state.score = 0;
    state.chain = 0;
    state.pieceCount = 0;
    state.speedUps = 0;
    for (Cell& cell : state.board) {
        Clear(cell);
    }
    for (Cell& cell : state.next) {
        // Each draw advances the seed by one.
        cell.code = NewPieceCode(state);
    }
    state.phase = PHASE_FALLING;
}
