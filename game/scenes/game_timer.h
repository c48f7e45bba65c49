// GAME_TIMER as a deadline kept by a main loop, with the habits of a system window timer: at
// least 10 ms, re-arming restarts the period, one tick however late the loop comes to it (no
// catching up after a stall), and no ticks while the game is inactive. The core keeps one such
// deadline itself: a replay's ticks are derived from it and checked against it.
#pragma once

#include <cstdint>

// The shortest period a system window timer keeps; shorter requests get this.
constexpr int64_t GAME_TIMER_MIN_MS = 10;

struct GameTimer {
    bool armed = false;
    int64_t periodMs = 0;
    int64_t deadlineMs = 0;  // when the next tick is due
};

// Arms or re-arms the timer at time `nowMs`: the next tick comes one full period later.
void ArmTimer(GameTimer& timer, int64_t nowMs, int64_t periodMs);
void KillTimer(GameTimer& timer);

// Whether a tick is due at `nowMs`; if so it is taken and the next deadline set. A loop that
// comes late gets one tick, and the next follows a period after the missed deadline, or a period
// after now when more than a whole period was missed.
bool TakeTimerTick(GameTimer& timer, int64_t nowMs);

// How long the loop may wait for events before the next tick is due: 0 when one is due, -1 when
// the timer is not armed.
int64_t MsUntilTick(const GameTimer& timer, int64_t nowMs);

// The game is active again at `nowMs`: the ticks that fell due while it was not are dropped, and
// the next comes one period from now.
void ResumeTimer(GameTimer& timer, int64_t nowMs);

// The core's own deadline, for front ends whose timer is their main loop's deadline (kerimo2, the
// headless players): their ArmGameTimer and KillGameTimer hand on here. An arm counts from the
// time of the input being handled, which the way in sets (SetDeadlineClock), never from a clock
// read here, so that a replay re-arms at exactly the times the game did.
void ArmDeadlineTimer(int32_t periodMs);
void KillDeadlineTimer();
GameTimer& DeadlineTimer();
void SetDeadlineClock(int64_t nowMs);
int64_t DeadlineClock();
