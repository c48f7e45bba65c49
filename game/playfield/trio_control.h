// Steering the falling trio: the fall, the landing, the shifts and the quarter turns.
#pragma once

#include <cstdint>

#include "../platform.h"
#include "play_state.h"

// Period of GAME_TIMER while the board settles after a landing.
constexpr int32_t SETTLE_PERIOD = 100;

// Drops the trio one row, or lands it when something lies below it.
void FallStep(PlayState& state, WindowHandle window);
// Takes control away from the player and starts the settling cycle.
void Land(PlayState& state, WindowHandle window);
// Move the trio one column, or do nothing when a wall or a piece is in the way.
void ShiftLeft(PlayState& state);
void ShiftRight(PlayState& state);

constexpr int32_t TURN_CLOCKWISE = 0;
constexpr int32_t TURN_COUNTER_CLOCKWISE = 1;
// A quarter turn about the middle piece, with a one-column kick away from a side wall.
void Rotate(PlayState& state, int32_t sense);
