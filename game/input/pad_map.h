// The game controller: which button or direction means which key of the scenes, the left stick
// read as four directions, and the repeat of a held direction (controllers, unlike keyboards,
// do not repeat by themselves). Free of SDL, tested on its own.
#pragma once

#include <cstdint>

enum class PadButton { A, B, Y, START, BACK, UP, DOWN, LEFT, RIGHT, OTHER };

// The screen a press lands on: the buttons mean different keys there.
enum class PadScreen { OPENING, PLAY, OTHER };

// The virtual-key code a press of `button` gives on `screen`, 0 for none. A turns clockwise in
// play (the Up key) and is RETURN elsewhere; B turns counter-clockwise (Space); Start is RETURN;
// Back is ESC; Y is F1 on the opening only; the d-pad gives the arrows.
int32_t PadButtonKey(PadButton button, PadScreen screen);

// The left stick, one axis at a time: pushed past PAD_AXIS_PRESS it is pressed that way, and it
// lets go only once back within PAD_AXIS_RELEASE, so a stick held near the edge does not chatter.
constexpr int32_t PAD_AXIS_PRESS = 16000;
constexpr int32_t PAD_AXIS_RELEASE = 8000;
// -1, 0 or +1: the direction the axis now stands in, given where it stood before.
int32_t AxisDirection(int32_t previousDirection, int32_t value);

// A held direction repeats its key like a held keyboard key.
constexpr int64_t PAD_REPEAT_DELAY_MS = 400;
constexpr int64_t PAD_REPEAT_INTERVAL_MS = 50;

struct PadRepeat {
    int32_t virtualKey = 0;  // the held direction's key; 0 when none is held
    int64_t nextMs = 0;
};

// A direction was pressed at `nowMs` (it becomes the one that repeats) or released.
void StartRepeat(PadRepeat& repeat, int32_t virtualKey, int64_t nowMs);
void StopRepeat(PadRepeat& repeat, int32_t virtualKey);
// The key to send again at `nowMs`, or 0 when no repeat is due.
int32_t TakeRepeat(PadRepeat& repeat, int64_t nowMs);
// How long until the next repeat, -1 when nothing repeats.
int64_t MsUntilRepeat(const PadRepeat& repeat, int64_t nowMs);
