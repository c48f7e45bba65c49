// The game controller: buttons to keys by screen, the left stick with its hysteresis, and the
// repeat of a held direction.
#include <gtest/gtest.h>

#include "input/pad_map.h"
#include "scenes/virtual_keys.h"

namespace {

TEST(PadMap, ButtonsGiveTheKeysOfEachScreen) {
    struct Case {
        PadButton button;
        int32_t opening;
        int32_t play;
        int32_t other;  // the ranking screen
    };
    const Case cases[] = {
        {PadButton::A, KEY_RETURN, KEY_UP, KEY_RETURN},  // turns clockwise only in play
        {PadButton::B, KEY_SPACE, KEY_SPACE, KEY_SPACE},
        {PadButton::Y, KEY_F1, 0, 0},  // the rankings, from the opening only
        {PadButton::START, KEY_RETURN, KEY_RETURN, KEY_RETURN},
        {PadButton::BACK, KEY_ESCAPE, KEY_ESCAPE, KEY_ESCAPE},
        {PadButton::UP, KEY_UP, KEY_UP, KEY_UP},
        {PadButton::DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN},
        {PadButton::LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT},
        {PadButton::RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT},
        {PadButton::OTHER, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const int index = static_cast<int>(c.button);
        EXPECT_EQ(PadButtonKey(c.button, PadScreen::OPENING), c.opening) << "button " << index;
        EXPECT_EQ(PadButtonKey(c.button, PadScreen::PLAY), c.play) << "button " << index;
        EXPECT_EQ(PadButtonKey(c.button, PadScreen::OTHER), c.other) << "button " << index;
    }
}

TEST(PadMap, StickPressesPastTheEdgeAndLetsGoOnlyNearTheMiddle) {
    struct Step {
        int32_t value;
        int32_t direction;
    };
    // One axis moved through a sequence of positions, starting at rest.
    const Step steps[] = {
        {0, 0},
        {PAD_AXIS_PRESS - 1, 0},
        {PAD_AXIS_PRESS, 1},
        {12000, 1},
        {PAD_AXIS_RELEASE + 1, 1},
        {PAD_AXIS_RELEASE, 0},
        {12000, 0},
        {-32768, -1},
        {-9000, -1},
        {9000, 0},
        {-20000, -1},
        {32767, 1},
        {-PAD_AXIS_RELEASE, 0},
    };
    int32_t direction = 0;
    for (const Step& step : steps) {
        direction = AxisDirection(direction, step.value);
        EXPECT_EQ(direction, step.direction) << "at " << step.value;
    }
}

TEST(PadMap, AHeldDirectionRepeatsAfterADelayThenEvenly) {
    PadRepeat repeat;
    EXPECT_EQ(MsUntilRepeat(repeat, 0), -1);
    EXPECT_EQ(TakeRepeat(repeat, 1000), 0);
    StartRepeat(repeat, KEY_LEFT, 1000);
    EXPECT_EQ(MsUntilRepeat(repeat, 1000), PAD_REPEAT_DELAY_MS);
    EXPECT_EQ(TakeRepeat(repeat, 1000 + PAD_REPEAT_DELAY_MS - 1), 0);
    EXPECT_EQ(TakeRepeat(repeat, 1000 + PAD_REPEAT_DELAY_MS), KEY_LEFT);
    EXPECT_EQ(TakeRepeat(repeat, 1000 + PAD_REPEAT_DELAY_MS), 0) << "once per turn";
    EXPECT_EQ(MsUntilRepeat(repeat, 1000 + PAD_REPEAT_DELAY_MS), PAD_REPEAT_INTERVAL_MS);
    // A loop that comes a second late sends one repeat, not twenty.
    EXPECT_EQ(TakeRepeat(repeat, 3000), KEY_LEFT);
    EXPECT_EQ(TakeRepeat(repeat, 3000 + PAD_REPEAT_INTERVAL_MS - 1), 0);
}

TEST(PadMap, TheNewestDirectionRepeatsAndOnlyItsReleaseStopsIt) {
    PadRepeat repeat;
    StartRepeat(repeat, KEY_LEFT, 0);
    StartRepeat(repeat, KEY_DOWN, 100);
    StopRepeat(repeat, KEY_LEFT);  // the older one let go: Down goes on repeating
    EXPECT_EQ(TakeRepeat(repeat, 100 + PAD_REPEAT_DELAY_MS), KEY_DOWN);
    StopRepeat(repeat, KEY_DOWN);
    EXPECT_EQ(TakeRepeat(repeat, 5000), 0);
    EXPECT_EQ(MsUntilRepeat(repeat, 5000), -1);
}

}  // namespace
