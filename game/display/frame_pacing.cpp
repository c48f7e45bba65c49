/*
 * Keeps one due time in the pacer: BeginPacedFrame moves it on, and MicrosUntilFrameTurn measures
 * the wait up to it.
 */
#include "frame_pacing.h"

namespace {

// later − earlier for later ≥ earlier, exact for any two readings of the clock.
uint64_t Distance(int64_t earlier, int64_t later) {
    // Subtracted unsigned, since a signed difference could overflow for readings far apart.
    return static_cast<uint64_t>(later) - static_cast<uint64_t>(earlier);
}

}  // namespace

void SetRefreshRate(FramePacer& pacer, int32_t hertz) {
    if (hertz < 30 || hertz > 500) {
        hertz = 60;
    }
    // Whole microseconds, rounded down: 60 Hz gives 16666.
    pacer.periodMicros = 1000000 / hertz;
}

void BeginPacedFrame(FramePacer& pacer, int64_t nowMicros) {
    const auto period = static_cast<uint64_t>(pacer.periodMicros);
    const bool onTheBeat = pacer.started && nowMicros >= pacer.dueMicros &&
                           Distance(pacer.dueMicros, nowMicros) < period;
    // Due at 16666 and begun at 20000, the next turn is 33332, not 36666.
    const int64_t turn = onTheBeat ? pacer.dueMicros : nowMicros;
    pacer.dueMicros =
        turn <= INT64_MAX - pacer.periodMicros ? turn + pacer.periodMicros : INT64_MAX;
    pacer.started = true;
}

int64_t MicrosUntilFrameTurn(const FramePacer& pacer, int64_t nowMicros) {
    if (!pacer.started || nowMicros >= pacer.dueMicros) {
        return 0;
    }
    const uint64_t wait = Distance(nowMicros, pacer.dueMicros);
    return wait <= static_cast<uint64_t>(pacer.periodMicros) ? static_cast<int64_t>(wait) : 0;
}
