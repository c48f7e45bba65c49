// The game window's frame clock, which the main loop reads to ask the game whether to draw.
#pragma once

#include <cstdint>

// Microseconds on the system's performance counter (the multimedia timer's milliseconds where a
// machine has no such counter).
int64_t FrameClockMicros();
