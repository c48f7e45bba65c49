// The game window's frame timing: the clock the main loop reads and the schedule of its frames,
// which the window procedure and the display feed with the events that may change the picture.
#pragma once

#include <cstdint>

#include "../display/frame_schedule.h"

extern FrameSchedule frameSchedule;

// Microseconds on the system's performance counter (the multimedia timer's milliseconds where a
// machine has no such counter).
int64_t FrameClockMicros();
