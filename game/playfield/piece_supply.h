// Dealing the pieces: the seeded generator, the coming trio, spawning and the pace of the fall.
#pragma once

#include <cstdint>

#include "../platform.h"
#include "play_state.h"

// Pace of the fall, in milliseconds.
constexpr int32_t INTERVAL_CUT = 4;  // per piece spawned, while the interval is >= 50
constexpr int32_t INTERVAL_CUT_FLOOR = 50;
constexpr int32_t INTERVAL_GIVE_BACK = 3;  // per cut, when a flask is dealt
constexpr int32_t FLASK_PERIOD = 50;       // trios between two flasks

// The piece generator: a 32-bit linear congruential generator, re-seeded before every draw so that
// a piece depends only on the seed it was drawn with.
struct PieceGenerator {
    uint32_t state = 0;
};
inline void SeedGenerator(PieceGenerator& generator, uint32_t seed) {
    generator.state = seed;
}
inline int32_t DrawFromGenerator(PieceGenerator& generator) {
    generator.state = generator.state * 214013u + 2531011u;
    return static_cast<int32_t>((generator.state >> 16) & 32767u);
}

// Draws the code of a new piece (-1 to -8) from the current seed and advances the seed by one.
int32_t NewPieceCode(PlayState& state);

// The score after a settling cycle that gathered `chain` points: chain squared times ten.
int32_t AddPoints(int32_t score, int32_t chain);

// What a falling-phase tick came to. At GAME_OVER the play field has changed nothing after scoring
// the chain; ending the game (timer, result, ranking) is the caller's part.
enum class TrioOutcome { PLAYING, GAME_OVER };

// The falling-phase tick: spawns a trio when one is due, else lets the falling trio drop a row.
TrioOutcome StepTrio(PlayState& state, WindowHandle window);

// Scores the last settling cycle, then either places the coming trio in the spawn cells and gives
// the player control, or reports GAME_OVER when a spawn cell is taken.
TrioOutcome SpawnTrio(PlayState& state, WindowHandle window);
