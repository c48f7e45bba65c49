#include "frame_timing.h"

#include "../display/counter_clock.h"
#include "windows_api.h"
// timeGetTime; after windows.h, whose types it uses.
#include <mmsystem.h>

int64_t FrameClockMicros() {
    static LARGE_INTEGER frequency = {};  // fixed while the system runs: asked once
    if (frequency.QuadPart == 0 && !QueryPerformanceFrequency(&frequency)) {
        frequency.QuadPart = -1;
    }
    LARGE_INTEGER counter;
    if (frequency.QuadPart > 0 && QueryPerformanceCounter(&counter)) {
        return MicrosFromCounter(counter.QuadPart, frequency.QuadPart);
    }
    // Wraps after 49.7 days; the pacer takes the jump back as a new beat.
    return static_cast<int64_t>(timeGetTime()) * 1000;
}
