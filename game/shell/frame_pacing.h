// Keeps the main loop from presenting frames faster than the display refreshes: each frame waits
// for a running deadline one refresh period after the last, so the pace stays even without drift.
#pragma once

#include <cstdint>

struct FramePacer {
    int64_t periodMicros = 1000000 / 60;
    int64_t deadlineMicros = 0;  // 0: not started
};

// The refresh rate the pacer keeps to; unknown or implausible rates count as 60 Hz.
void SetRefreshRate(FramePacer& pacer, int32_t hertz);

// Called after a frame at time `nowMicros`; returns how long to sleep before the next frame. When
// the loop has fallen more than a frame behind, the deadline restarts from now instead of
// rushing frames out to catch up.
int64_t MicrosUntilNextFrame(FramePacer& pacer, int64_t nowMicros);
