// A game controller's presses handed to the game: a button's key for the screen showing, the left
// stick as four directions, the repeat of a held direction. The same for every front end that has
// controllers (kerimo2's SDL events, the page's Gamepad API), so that a button means the same
// everywhere; the mapping itself is pad_map.h's.
#pragma once

#include <cstdint>

#include "input/pad_map.h"

// A button went down or up at nowMs: its key goes to a replay showing first, else to the game.
void PadPress(PadButton button, int64_t nowMs);
void PadRelease(PadButton button, int64_t nowMs);
// The left stick's axis moved to `value` (SDL's range, -32768 to 32767): a change of direction
// is a release and a press of the d-pad's buttons. `standing` is where the axis stood (-1, 0, +1).
void PadMoveAxis(int32_t& standing, int32_t value, PadButton negative, PadButton positive,
                 int64_t nowMs);
// Sends the repeat of a held direction when it is due.
void PadRepeatHeld(int64_t nowMs);
// How long until the next repeat, -1 when nothing repeats.
int64_t MsUntilPadRepeatDue(int64_t nowMs);
// A controller went away: its held direction repeats no more.
void PadStopRepeat();
