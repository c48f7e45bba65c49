// The reaction pass: strikes, bursts and flights, one step of each per pass.
#pragma once

#include <cstdint>

#include "play_state.h"

// Points added to the chain by a strike.
constexpr int32_t RESTING_STRIKE_POINTS = 1;
constexpr int32_t FLYING_STRIKE_POINTS = 3;

// Visits every cell once, columns left to right and each column bottom to top, and moves every
// reaction on by one step. Returns 1 when the pass was quiet, 0 when it was active.
int32_t ReactionPass(PlayState& state);
