// Keeps the frames that are drawn on a steady beat of the display's refresh: a frame is due one
// refresh period after the last frame's turn on the beat, so the pace stays even without drift.
// Whatever the clock says, the wait for a frame's turn is never longer than one period: a clock
// that jumps back, or far ahead (a stall, a long rest without frames), restarts the beat.
#pragma once

#include <cstdint>

struct FramePacer {
    int64_t periodMicros = 1000000 / 60;
    int64_t dueMicros = 0;  // the next frame's turn on the beat
    bool started = false;   // false until the first frame: that one is due at once
};

// The refresh rate the pacer keeps to; unknown or implausible rates count as 60 Hz.
void SetRefreshRate(FramePacer& pacer, int32_t hertz);

// A frame begins at `nowMicros`. Begun within a period of its turn, the next turn is one period
// after this one, which makes up for a frame that began late; begun a period or more after its
// turn, or before it (the clock went back), the beat restarts at `nowMicros`.
void BeginPacedFrame(FramePacer& pacer, int64_t nowMicros);

// How long from `nowMicros` until the next frame's turn: 0 when it is due, never more than one
// period. A turn more than a period away means the clock went back: the frame is due now.
int64_t MicrosUntilFrameTurn(const FramePacer& pacer, int64_t nowMicros);
