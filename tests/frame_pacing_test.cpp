// The main loop's frame pacing: one frame per display refresh, on a steady beat that neither drifts
// nor rushes out a burst of frames after a stall.
#include <gtest/gtest.h>

#include <cstdint>

#include "shell/frame_pacing.h"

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

// A loop on a simulated clock: each frame takes its own time, then the loop sleeps as told,
// oversleeping by a given amount as a real sleep does.
class PacedLoop {
  public:
    explicit PacedLoop(int32_t hertz) {
        SetRefreshRate(pacer, hertz);
        now += MicrosUntilNextFrame(pacer, now);  // the first frame sets the beat
        beat = now;
    }
    // One frame; returns the wait the pacer asked for.
    int64_t Frame(int64_t frameMicros, int64_t oversleepMicros = 0) {
        now += frameMicros;
        const int64_t wait = MicrosUntilNextFrame(pacer, now);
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

}  // namespace
