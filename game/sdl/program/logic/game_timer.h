// GAME_TIMER as a deadline kept by the main loop, with the habits of a system window timer: at
// least 10 ms, re-arming restarts the period, one tick however late the loop comes to it (no
// catching up after a stall), and no ticks while the game is inactive.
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
