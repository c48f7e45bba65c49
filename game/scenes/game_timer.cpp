/*
 * Works out tick deadlines purely from the times callers pass in, and holds one shared timer whose
 * clock must be set before arming, since the period counts from it.
 */
#include "game_timer.h"

void ArmTimer(GameTimer& timer, int64_t nowMs, int64_t periodMs) {
    timer.armed = true;
    timer.periodMs = periodMs < GAME_TIMER_MIN_MS ? GAME_TIMER_MIN_MS : periodMs;
    timer.deadlineMs = nowMs + timer.periodMs;
}

void KillTimer(GameTimer& timer) {
    // The old deadline stays behind, so readers must check armed first.
    timer.armed = false;
}

bool TakeTimerTick(GameTimer& timer, int64_t nowMs) {
    if (!timer.armed || nowMs < timer.deadlineMs) {
        return false;
    }
    const int64_t next = timer.deadlineMs + timer.periodMs;
    // With deadline 100 and period 80, a tick taken at 150 leaves 180; taken at 180, it leaves
    // 260.
    timer.deadlineMs = next > nowMs ? next : nowMs + timer.periodMs;
    return true;
}

int64_t MsUntilTick(const GameTimer& timer, int64_t nowMs) {
    if (!timer.armed) {
        return -1;
    }
    return timer.deadlineMs > nowMs ? timer.deadlineMs - nowMs : 0;
}

void ResumeTimer(GameTimer& timer, int64_t nowMs) {
    // A deadline still ahead is kept, so a brief absence does not delay its tick.
    if (timer.armed && timer.deadlineMs <= nowMs) {
        timer.deadlineMs = nowMs + timer.periodMs;
    }
}

namespace {

GameTimer deadlineTimer;
int64_t deadlineClockMs = 0;

}  // namespace

void ArmDeadlineTimer(int32_t periodMs) {
    ArmTimer(deadlineTimer, deadlineClockMs, periodMs);
}

void KillDeadlineTimer() {
    KillTimer(deadlineTimer);
}

GameTimer& DeadlineTimer() {
    return deadlineTimer;
}

void SetDeadlineClock(int64_t nowMs) {
    deadlineClockMs = nowMs;
}

int64_t DeadlineClock() {
    return deadlineClockMs;
}
