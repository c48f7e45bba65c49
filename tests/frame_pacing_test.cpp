// The main loop's frame pacing: one frame per display refresh, on a steady beat that neither drifts
// nor rushes out a burst of frames after a stall, and never waits longer than a period, whatever
// the clock does.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/frame_pacing.h"

namespace {

constexpr int64_t START = 7000000;  // an arbitrary reading of the clock

TEST(FramePacing, RefreshRates) {
    struct Case {
        int32_t hertz;
        int64_t period;
    };
    const Case cases[] = {
        {50, 20000},
        {60, 16666},
        {75, 13333},
        {120, 8333},
        {144, 6944},
        {240, 4166},
        // What a driver reports when it does not know (0, or 1 for "the hardware's default"),
        // and nonsense: all count as 60 Hz.
        {0, 16666},
        {1, 16666},
        {-1, 16666},
        {-60, 16666},
        {100000, 16666},
        {INT32_MAX, 16666},
        {INT32_MIN, 16666},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hertz);
        FramePacer pacer;
        SetRefreshRate(pacer, 144);  // an earlier rate must not stick
        SetRefreshRate(pacer, c.hertz);
        EXPECT_EQ(pacer.periodMicros, c.period);
    }
    EXPECT_EQ(FramePacer{}.periodMicros, 16666) << "60 Hz until told otherwise";
}

// A loop on a simulated clock: each frame begins, takes its own time, then the loop sleeps as
// told, oversleeping by a given amount as a real sleep does.
class PacedLoop {
  public:
    explicit PacedLoop(int32_t hertz) {
        SetRefreshRate(pacer, hertz);
        EXPECT_EQ(MicrosUntilFrameTurn(pacer, now), 0) << "the first frame is due at once";
        BeginPacedFrame(pacer, now);  // the first frame sets the beat
        now += MicrosUntilFrameTurn(pacer, now);
        beat = now;
    }
    // One frame; returns the wait the pacer asked for.
    int64_t Frame(int64_t frameMicros, int64_t oversleepMicros = 0) {
        BeginPacedFrame(pacer, now);
        now += frameMicros;
        const int64_t wait = MicrosUntilFrameTurn(pacer, now);
        now += wait + oversleepMicros;
        return wait;
    }

    FramePacer pacer;
    int64_t now = START;
    int64_t beat = 0;  // when the second frame began
};

TEST(FramePacing, ASteadyFrameWaitsOnePeriodLessItsOwnTime) {
    PacedLoop loop(60);
    const int64_t frameTimes[] = {4000, 1, 16000, 9000, 0, 16666, 2500};
    for (int64_t frame : frameTimes) {
        EXPECT_EQ(loop.Frame(frame), 16666 - frame) << "frame of " << frame;
    }
    EXPECT_EQ(loop.now, loop.beat + 7 * 16666);
}

TEST(FramePacing, NoDriftOverManyFrames) {
    // Uneven frames and sleeps that overrun by up to 1.5 ms: each wait makes up for the last
    // overrun, so after 10000 frames the loop is still on the beat it started with.
    const int32_t rates[] = {60, 144};
    for (int32_t hertz : rates) {
        SCOPED_TRACE(hertz);
        PacedLoop loop(hertz);
        const int64_t period = loop.pacer.periodMicros;
        for (int i = 0; i < 10000; ++i) {
            const int64_t frame = (i * 37) % (period / 2);
            const int64_t oversleep = (i * 113) % 1500;
            ASSERT_GE(loop.Frame(frame, oversleep), 0);
        }
        const int64_t lastOversleep = (9999 * 113) % 1500;
        EXPECT_EQ(loop.now - lastOversleep, loop.beat + 10000 * period);
    }
}

TEST(FramePacing, AFrameLessThanAPeriodLateIsMadeUpByTheNextWait) {
    PacedLoop loop(60);
    loop.Frame(3000);
    EXPECT_EQ(loop.Frame(25000), 0);                   // 8334 late: no wait
    EXPECT_EQ(loop.Frame(3000), 16666 - 8334 - 3000);  // the next frame keeps the beat
    EXPECT_EQ(loop.Frame(3000), 16666 - 3000);
    EXPECT_EQ(loop.now, loop.beat + 4 * 16666);
}

TEST(FramePacing, ALongStallRestartsTheBeat) {
    const int64_t stalls[] = {10 * 16666, 100 * 16666, 60000000};
    for (int64_t stall : stalls) {
        SCOPED_TRACE(stall);
        PacedLoop loop(60);
        loop.Frame(3000);
        EXPECT_EQ(loop.Frame(stall), 0);
        // From the end of the stall the frames are paced again at once, with no run of
        // zero waits to catch up the frames that were missed.
        const int64_t restart = loop.now;
        for (int i = 1; i <= 20; ++i) {
            EXPECT_EQ(loop.Frame(5000), 16666 - 5000) << "frame " << i << " after the stall";
        }
        EXPECT_EQ(loop.now, restart + 20 * 16666);
    }
}

// The clock goes back (a counter reset, a clock set back) or leaps ahead (a long stall, a suspended
// machine, a counter that wrapped): the wait is never longer than one period, the frame that
// follows is drawn at once, and from it the frames are paced again on a new beat.
TEST(FramePacing, AClockJumpInEitherDirectionRestartsTheBeat) {
    const int64_t day = 86400LL * 1000000;
    struct Case {
        const char* what;
        int64_t jump;  // added to the clock right after a frame began
    };
    const Case cases[] = {
        {"back by a little over a period", -(16666 + 5000)},
        {"back by a second", -1000000},
        {"back by a day", -day},
        {"back to the clock's start", -START - 16666},
        {"ahead by two periods", 2 * 16666},
        {"ahead by a day", day},
        {"ahead to the clock's far end", INT64_MAX / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PacedLoop loop(60);
        loop.Frame(3000);
        BeginPacedFrame(loop.pacer, loop.now);
        loop.now += 4000 + c.jump;
        const int64_t wait = MicrosUntilFrameTurn(loop.pacer, loop.now);
        EXPECT_EQ(wait, 0) << "a frame is due at once, not after the jump's length";
        const int64_t restart = loop.now;
        for (int i = 1; i <= 20; ++i) {
            EXPECT_EQ(loop.Frame(5000), 16666 - 5000) << "frame " << i << " after the jump";
        }
        EXPECT_EQ(loop.now, restart + 20 * 16666);
    }
}

TEST(FramePacing, NoWaitIsLongerThanAPeriodWhateverTheClockSays) {
    // Readings from a clock that mostly runs and now and then leaps either way, up to the ends
    // of its range.
    const int64_t extremes[] = {0, 1, INT64_MAX - 1, INT64_MAX, INT64_MIN, INT64_MIN + 1, -1};
    std::vector<int64_t> readings;
    uint64_t random = 12345;
    int64_t clock = START;
    for (int i = 0; i < 20000; ++i) {
        random = random * 6364136223846793005ULL + 1442695040888963407ULL;
        const uint32_t roll = static_cast<uint32_t>(random >> 33);
        if (roll % 50 == 0) {
            clock = static_cast<int64_t>(random);  // anywhere at all
        } else if (roll % 97 == 0) {
            clock = extremes[roll % 7];
        } else if (clock < INT64_MAX - 40000) {
            clock += roll % 40000;
        }
        readings.push_back(clock);
    }
    const int32_t rates[] = {60, 144, 30};
    for (int32_t hertz : rates) {
        SCOPED_TRACE(hertz);
        FramePacer pacer;
        SetRefreshRate(pacer, hertz);
        for (size_t i = 0; i < readings.size(); ++i) {
            const int64_t wait = MicrosUntilFrameTurn(pacer, readings[i]);
            ASSERT_GE(wait, 0) << "reading " << i << ": " << readings[i];
            ASSERT_LE(wait, pacer.periodMicros) << "reading " << i << ": " << readings[i];
            if (wait == 0) {
                BeginPacedFrame(pacer, readings[i]);
            }
        }
    }
}

}  // namespace
