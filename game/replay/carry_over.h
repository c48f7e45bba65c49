// What a game takes over from the one before it, besides the play field's seed: a new game clears
// the board but not the cells' skip marks, nor the settling's flags, so a game left in the middle
// of its settling (by ESC) hands them on. A replay keeps them to begin its game from the same ones.
#pragma once

#include "../playfield/play_state.h"
#include "../playfield/settling.h"
#include "replay_format.h"

// Into the header: skip marks a bit a cell (cell i: byte i / 8, bit i % 8) and the flags.
void TakeCarryOver(const PlayState& state, const SettleFlags& settle, ReplayHeader& header);
// Out of the header, onto the play field and the settling, before the game begins.
void GiveCarryOver(const ReplayHeader& header, PlayState& state, SettleFlags& settle);
