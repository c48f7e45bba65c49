// The display cannot go on. One failure can reach the front end twice (from a picture's loader and
// from its caller), and the player is told of it once.
#pragma once

// True for the first failure since the game started: the front end releases its display, tells the
// player and ends the game. False for every later one, already told.
bool FirstDisplayFailure();

// A new start: the next failure is told again.
void ForgetDisplayFailure();
