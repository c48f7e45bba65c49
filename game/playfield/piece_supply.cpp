#include "piece_supply.h"

#include <cstdint>

#include "trio_control.h"

int32_t NewPieceCode(PlayState& state) {
    PieceGenerator generator;
    SeedGenerator(generator, state.seed);
    state.seed += 1;
    const int32_t drawn = DrawFromGenerator(generator);
    return ~(drawn & 7);
}

int32_t AddPoints(int32_t score, int32_t chain) {
    // Held at the largest value rather than wrapping into a negative score.
    const int64_t total = int64_t{score} + int64_t{chain} * chain * 10;
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

TrioOutcome StepTrio(PlayState& state, WindowHandle window) {
    if (state.needSpawn != 0) {
        return SpawnTrio(state, window);
    }
    FallStep(state, window);
    return TrioOutcome::PLAYING;
}

TrioOutcome SpawnTrio(PlayState& state, WindowHandle window) {
    // The cycle that filled the board still counts, so the chain is scored before the test.
    state.score = AddPoints(state.score, state.chain);
    state.chain = 0;

    for (int32_t i = 0; i < 3; ++i) {
        if (state.board[CellIndex(SPAWN_COLUMN + i, SPAWN_ROW)].code != CODE_EMPTY) {
            return TrioOutcome::GAME_OVER;
        }
    }

    state.pieceCount += 1;
    for (int32_t i = 0; i < 3; ++i) {
        state.board[CellIndex(SPAWN_COLUMN + i, SPAWN_ROW)].code = state.next[i].code;
        state.next[i].code = NewPieceCode(state);
        KillGameTimer(window);
        if (state.interval >= INTERVAL_CUT_FLOOR) {
            state.speedUps += 1;
            state.interval -= INTERVAL_CUT;
        }
        // pieceCount is raised once per trio and cleared here, so only iteration 0 can deal the
        // flask: it always goes to the left piece of the following trio.
        if (state.pieceCount == FLASK_PERIOD) {
            state.interval += state.speedUps * INTERVAL_GIVE_BACK;
            state.next[i].code = CODE_FLASK;
            state.pieceCount = 0;
            state.speedUps = 0;
        }
        ArmGameTimer(window, state.interval);
        state.trio[i] = Position{SPAWN_COLUMN + i, SPAWN_ROW};
    }
    state.needSpawn = 0;
    state.controlsLive = 1;
    return TrioOutcome::PLAYING;
}
