// The settling cycle after a landing: compaction steps and reaction passes, one per tick, until the
// board is still; then the falling phase resumes.
#pragma once

#include <cstdint>

#include "../platform.h"
#include "play_state.h"

// Where the settling cycle stands between ticks. There is one pair for the whole run of the
// program: it is not part of a game, so a game left during settling hands its flags on to the next.
struct SettleFlags {
    int32_t compacted = 0;  // 1: compaction found nothing to move; the ticks run reaction passes
    int32_t reacted = 0;    // 1: a pass since the last compaction step was active
};
extern SettleFlags settleFlags;

// One tick of GAME_TIMER while the board settles.
void SettleTick(PlayState& state, WindowHandle window);

// Lets every piece above a gap fall one row. Returns 1 when nothing moved, 0 when something fell.
int32_t CompactStep(PlayState& state);
