// Game controllers in the page, through the Gamepad API: polled at the game's pace (with every
// tick and input, and while a controller is there at a display frame's period) and played as
// kerimo2 plays SDL's controllers (input/pad_poll.h, input/pad_input.h). Plugged in or out at any
// time.
#pragma once

#include <cstdint>

// Starts listening for controllers plugged in: `wake` is called when one comes, so that the page's
// loop reads it from then on.
void OpenGamepads(void (*wake)());
// Reads every controller and hands what changed to the game.
void PollGamepads(int64_t nowMs);
// Sends a held direction's repeat when it is due.
void RepeatGamepadDirection(int64_t nowMs);
// How long until the controllers should be read again (a repeat due, or the next poll while one
// is plugged in); -1 when none is there.
int64_t MsUntilGamepadPoll(int64_t nowMs);
