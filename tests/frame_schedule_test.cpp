// When the main loop draws: after an event that may change the picture, on the display's beat,
// and never while nothing has changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "display/frame_schedule.h"

namespace {

constexpr int64_t START = 5000000;  // an arbitrary reading of the clock
constexpr int64_t PERIOD = 16666;   // 60 Hz
constexpr int64_t HOUR = 3600LL * 1000000;

struct TimedEvent {
    int64_t micros;
    FrameEvent event;
};

// The loop a front end runs, on a simulated clock: events come at their times (one that comes
// while a frame is drawn is seen after it), each frame takes `frameMicros`, and between frames
// the loop sleeps as the schedule tells it, waking early for an event. Returns when each frame
// began.
std::vector<int64_t> RunLoop(FrameSchedule& schedule, const std::vector<TimedEvent>& events,
                             int64_t endMicros, int64_t frameMicros = 2000) {
    std::vector<int64_t> frames;
    int64_t now = START;
    size_t next = 0;
    for (int turn = 0; turn < 1000000 && now < endMicros; ++turn) {
        while (next < events.size() && events[next].micros <= now) {
            NoteFrameEvent(schedule, events[next].event);
            ++next;
        }
        if (FrameDue(schedule, now)) {
            BeginFrame(schedule, now);
            frames.push_back(now);
            now += frameMicros;
            continue;
        }
        const int64_t wait = MicrosBeforeFrame(schedule, now);
        EXPECT_NE(wait, 0) << "nothing due, yet no wait: the loop would spin at " << now;
        int64_t wake = wait == WAIT_FOR_EVENTS ? endMicros : now + wait;
        if (next < events.size()) {
            wake = std::min(wake, events[next].micros);
        }
        now = std::max(wake, now + 1);
    }
    return frames;
}

std::vector<TimedEvent> Every(int64_t firstMicros, int64_t periodMicros, int64_t endMicros,
                              FrameEvent event) {
    std::vector<TimedEvent> events;
    for (int64_t t = firstMicros; t < endMicros; t += periodMicros) {
        events.push_back({t, event});
    }
    return events;
}

// A schedule whose picture was drawn at START and has not changed since.
FrameSchedule DrawnAtStart() {
    FrameSchedule schedule;
    SetRefreshRate(schedule.pacer, 60);
    EXPECT_TRUE(FrameDue(schedule, START)) << "the first picture is due at once";
    BeginFrame(schedule, START);
    return schedule;
}

TEST(FrameSchedule, WithoutEventsTheLoopRests) {
    FrameSchedule schedule = DrawnAtStart();
    const int64_t later[] = {START, START + PERIOD, START + 1000000, START + HOUR, INT64_MAX};
    for (int64_t now : later) {
        EXPECT_FALSE(FrameDue(schedule, now)) << now;
        EXPECT_EQ(MicrosBeforeFrame(schedule, now), WAIT_FOR_EVENTS) << now;
    }
    FrameSchedule resting = DrawnAtStart();
    EXPECT_EQ(RunLoop(resting, {}, START + HOUR).size(), 0u);
}

TEST(FrameSchedule, EventsThatMayChangeThePicture) {
    struct Case {
        FrameEvent event;
        bool draws;
    };
    const Case cases[] = {
        {FrameEvent::TimerTick, true},     {FrameEvent::KeyDown, true},
        {FrameEvent::KeyUp, true},         {FrameEvent::Activated, true},
        {FrameEvent::PaintRequest, true},  {FrameEvent::DisplayRestored, true},
        {FrameEvent::SceneSwitched, true}, {FrameEvent::Deactivated, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        EXPECT_EQ(ChangesPicture(c.event), c.draws);
        // Long after the last frame: drawn at once, or not at all.
        FrameSchedule schedule = DrawnAtStart();
        const int64_t now = START + 1000000;
        NoteFrameEvent(schedule, c.event);
        EXPECT_EQ(FrameDue(schedule, now), c.draws);
        EXPECT_EQ(MicrosBeforeFrame(schedule, now), c.draws ? 0 : WAIT_FOR_EVENTS);
        if (c.draws) {
            BeginFrame(schedule, now);
            EXPECT_FALSE(FrameDue(schedule, now + HOUR)) << "one event, one frame";
        }
    }
    // Going to the background and back: the return draws.
    FrameSchedule schedule = DrawnAtStart();
    NoteFrameEvent(schedule, FrameEvent::Deactivated);
    NoteFrameEvent(schedule, FrameEvent::Activated);
    EXPECT_TRUE(FrameDue(schedule, START + 1000000));
}

TEST(FrameSchedule, AKeySoonAfterAFrameIsAnsweredOnTheNextTurn) {
    const int64_t delays[] = {1, 3000, PERIOD - 1};
    for (int64_t delay : delays) {
        SCOPED_TRACE(delay);
        FrameSchedule schedule = DrawnAtStart();
        NoteFrameEvent(schedule, FrameEvent::KeyDown);
        EXPECT_FALSE(FrameDue(schedule, START + delay));
        EXPECT_EQ(MicrosBeforeFrame(schedule, START + delay), PERIOD - delay);
        EXPECT_TRUE(FrameDue(schedule, START + PERIOD));
    }
}

TEST(FrameSchedule, TheOpeningsTicksAreDrawnAsTheyCome) {
    // The opening's balloons move every 80 ms: each tick's picture is drawn at once, no other.
    FrameSchedule schedule;
    const int64_t end = START + 2000000;
    const std::vector<TimedEvent> ticks = Every(START + 80000, 80000, end, FrameEvent::TimerTick);
    const std::vector<int64_t> frames = RunLoop(schedule, ticks, end);
    ASSERT_EQ(frames.size(), ticks.size() + 1);  // and the first picture
    EXPECT_EQ(frames[0], START);
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(frames[i + 1], ticks[i].micros) << "tick " << i;
    }
}

TEST(FrameSchedule, FastEventsAreDrawnOncePerRefresh) {
    // A fast drop ticks every millisecond, a held key repeats every 40 ms beside it: the frames
    // keep to the display's beat, and none waits more than a period after the latest event.
    const int64_t end = START + 1000000;
    std::vector<TimedEvent> events = Every(START + 1000, 1000, end, FrameEvent::TimerTick);
    const std::vector<TimedEvent> keys = Every(START + 700, 40000, end, FrameEvent::KeyDown);
    events.insert(events.end(), keys.begin(), keys.end());
    std::sort(events.begin(), events.end(),
              [](const TimedEvent& a, const TimedEvent& b) { return a.micros < b.micros; });
    const int32_t rates[] = {60, 144};
    for (int32_t hertz : rates) {
        SCOPED_TRACE(hertz);
        FrameSchedule schedule;
        SetRefreshRate(schedule.pacer, hertz);
        const int64_t period = schedule.pacer.periodMicros;
        const std::vector<int64_t> frames = RunLoop(schedule, events, end, 3000);
        EXPECT_EQ(static_cast<int64_t>(frames.size()), (end - START - 1) / period + 1);
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i], START + static_cast<int64_t>(i) * period) << "frame " << i;
        }
    }
}

TEST(FrameSchedule, AnEventWhileDrawingAsksForTheNextFrame) {
    // Restored surfaces leave the frame that met the loss incomplete: the next turn draws again.
    FrameSchedule schedule = DrawnAtStart();
    NoteFrameEvent(schedule, FrameEvent::Activated);
    const int64_t back = START + 10000000;
    ASSERT_TRUE(FrameDue(schedule, back));
    BeginFrame(schedule, back);
    NoteFrameEvent(schedule, FrameEvent::DisplayRestored);  // inside that frame's drawing
    EXPECT_FALSE(FrameDue(schedule, back + 4000));
    EXPECT_EQ(MicrosBeforeFrame(schedule, back + 4000), PERIOD - 4000);
    EXPECT_TRUE(FrameDue(schedule, back + PERIOD));
    BeginFrame(schedule, back + PERIOD);
    EXPECT_EQ(MicrosBeforeFrame(schedule, back + PERIOD + 4000), WAIT_FOR_EVENTS);
}

TEST(FrameSchedule, AClockThatJumpsNeverHoldsAChangedPictureBack) {
    const int64_t readings[] = {START - 1000000, 0, START + HOUR, INT64_MAX / 2, START + 1};
    for (int64_t now : readings) {
        SCOPED_TRACE(now);
        FrameSchedule schedule = DrawnAtStart();
        NoteFrameEvent(schedule, FrameEvent::TimerTick);
        const int64_t wait = MicrosBeforeFrame(schedule, now);
        EXPECT_GE(wait, 0);
        EXPECT_LE(wait, PERIOD);
        EXPECT_TRUE(FrameDue(schedule, now + wait));
    }
}

}  // namespace
