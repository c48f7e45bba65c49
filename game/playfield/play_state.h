// The state of one game: the board, the coming trio, the falling trio and the counters. The play
// scene carries exactly one of these; every play-field operation works on it directly.
#pragma once

#include <cstdint>

#include "board.h"
#include "cell.h"

constexpr int32_t PHASE_FALLING = 0;
constexpr int32_t PHASE_SETTLING = -1;

struct PlayState {
    int32_t phase = PHASE_FALLING;  // falling (a trio is steered) or settling
    int32_t interval = 0;           // fall period in milliseconds
    uint32_t seed = 0;              // seed of the next piece drawn; runs on across games
    Cell board[BOARD_CELLS];        // index = column * 12 + row
    Cell next[3];                   // the coming trio, left to right
    Position trio[3];               // the falling trio; trio[1] is the middle piece
    int32_t needSpawn = 0;          // nonzero: the next falling-phase tick spawns a trio
    int32_t paused = 0;             // -1 paused, 0 running
    int32_t controlsLive = 0;       // 1 while the keys may move the falling trio
    int32_t score = 0;
    int32_t popped = 0;      // balloons burst in this game
    int32_t chain = 0;       // reaction points since the last spawn
    int32_t pieceCount = 0;  // trios spawned since the last flask
    int32_t speedUps = 0;    // 4 ms cuts made since the last flask
    uint8_t fastDrop = 0;    // 1 while the Down key's fast drop is in force
};

// Sets up the state once, at start-up: empty cells with their screen positions, the seed from the
// calendar time, paused and waiting for a spawn.
void ConstructPlayState(PlayState& state, uint32_t calendarSeconds);

// The start of each game, up to the pace: clears the counters and the board and deals the coming
// trio. The seed runs on, and the cells' skip marks stay. (The play scene clears the handed-on
// result just before.)
void ResetGameState(PlayState& state);
