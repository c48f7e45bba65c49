/*
 * Turns a refresh rate into a period and steps a running deadline by it, from which each wait is
 * measured.
 */
#include "frame_pacing.h"

void SetRefreshRate(FramePacer& pacer, int32_t hertz) {
    if (hertz < 30 || hertz > 500) {
        hertz = 60;
    }
    pacer.periodMicros = 1000000 / hertz;
}

int64_t MicrosUntilNextFrame(FramePacer& pacer, int64_t nowMicros) {
    if (pacer.deadlineMicros == 0) {
        pacer.deadlineMicros = nowMicros;
    }
    pacer.deadlineMicros += pacer.periodMicros;
    // At 60 Hz a lag of 16666 keeps the deadline, 16667 resets it.
    if (pacer.deadlineMicros < nowMicros - pacer.periodMicros) {
        pacer.deadlineMicros = nowMicros;  // far behind: no burst of frames to catch up
    }
    const int64_t wait = pacer.deadlineMicros - nowMicros;
    return wait > 0 ? wait : 0;
}
