// GAME_TIMER as the loop's deadline: the shortest period, re-arming, one tick after a stall, and
// nothing while stopped or inactive.
#include <gtest/gtest.h>

#include <vector>

#include "sdl/program/logic/game_timer.h"

namespace {

// The times of the ticks a loop that looks at the timer every `stepMs` sees up to `untilMs`.
std::vector<int64_t> Ticks(GameTimer& timer, int64_t fromMs, int64_t untilMs, int64_t stepMs) {
    std::vector<int64_t> at;
    for (int64_t now = fromMs; now <= untilMs; now += stepMs) {
        if (TakeTimerTick(timer, now)) {
            at.push_back(now);
        }
    }
    return at;
}

TEST(GameTimer, TicksEveryPeriodFromWhenItWasArmed) {
    GameTimer timer;
    ArmTimer(timer, 1000, 80);
    EXPECT_EQ(MsUntilTick(timer, 1000), 80);
    EXPECT_EQ(Ticks(timer, 1000, 1400, 1), (std::vector<int64_t>{1080, 1160, 1240, 1320, 1400}));
}

TEST(GameTimer, AtLeastTenMilliseconds) {
    for (int64_t asked : {1, 0, -5, 9}) {
        GameTimer timer;
        ArmTimer(timer, 0, asked);
        EXPECT_EQ(Ticks(timer, 0, 30, 1), (std::vector<int64_t>{10, 20, 30})) << "asked " << asked;
    }
}

TEST(GameTimer, ReArmingRestartsThePeriod) {
    GameTimer timer;
    ArmTimer(timer, 0, 100);
    EXPECT_FALSE(TakeTimerTick(timer, 90));
    ArmTimer(timer, 90, 100);  // the same period again: the tick due at 100 moves to 190
    EXPECT_EQ(Ticks(timer, 91, 300, 1), (std::vector<int64_t>{190, 290}));
    ArmTimer(timer, 300, 1);
    EXPECT_EQ(MsUntilTick(timer, 300), 10);
}

TEST(GameTimer, ALateLoopGetsOneTickAndNoCatchingUp) {
    GameTimer timer;
    ArmTimer(timer, 0, 100);
    // Slightly late: the pace is kept from the missed deadline.
    EXPECT_TRUE(TakeTimerTick(timer, 130));
    EXPECT_EQ(MsUntilTick(timer, 130), 70);
    // A stall of a second: one tick, then a full period from now.
    EXPECT_TRUE(TakeTimerTick(timer, 1200));
    EXPECT_FALSE(TakeTimerTick(timer, 1200));
    EXPECT_FALSE(TakeTimerTick(timer, 1299));
    EXPECT_TRUE(TakeTimerTick(timer, 1300));
}

TEST(GameTimer, KilledOrInactiveItGivesNoTicks) {
    GameTimer timer;
    EXPECT_EQ(MsUntilTick(timer, 0), -1);
    EXPECT_FALSE(TakeTimerTick(timer, 1000000));
    ArmTimer(timer, 0, 50);
    KillTimer(timer);
    EXPECT_TRUE(Ticks(timer, 0, 1000, 1).empty());
    EXPECT_EQ(MsUntilTick(timer, 1000), -1);

    // Inactive from 60 to 5000: the loop does not look; on return the missed ticks are dropped.
    ArmTimer(timer, 0, 50);
    EXPECT_TRUE(TakeTimerTick(timer, 50));
    ResumeTimer(timer, 5000);
    EXPECT_EQ(Ticks(timer, 5000, 5100, 1), (std::vector<int64_t>{5050, 5100}));
    // Back before the next deadline: nothing changes.
    ResumeTimer(timer, 5120);
    EXPECT_EQ(MsUntilTick(timer, 5120), 30);
}

}  // namespace
