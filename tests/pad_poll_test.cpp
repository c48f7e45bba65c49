// A controller read by polling (the browser's Gamepad API, standard layout): what changed between
// two polls becomes the presses and releases kerimo2 gets as SDL's events, the left stick read as
// the d-pad with the same thresholds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/pad_poll.h"

namespace {

// The events as a text: "+A -LEFT" is A pressed, then LEFT let go.
std::string Told(const PadPollEvents& events) {
    static const char* const NAMES[] = {"A",  "B",    "Y",    "START", "BACK",
                                        "UP", "DOWN", "LEFT", "RIGHT", "OTHER"};
    std::string text;
    for (int32_t i = 0; i < events.count; ++i) {
        if (!text.empty()) {
            text += ' ';
        }
        text += events.events[i].down ? '+' : '-';
        text += NAMES[static_cast<int>(events.events[i].button)];
    }
    return text;
}

struct Step {
    const char* what;
    std::vector<int> held;  // the standard layout's buttons down
    double x;
    double y;
    const char* told;
};

void Play(const std::vector<Step>& steps) {
    PadPollState state;
    for (const Step& step : steps) {
        PadPoll poll;
        poll.connected = true;
        for (const int index : step.held) {
            poll.buttons[index] = true;
        }
        poll.leftX = step.x;
        poll.leftY = step.y;
        const PadPollEvents events = TakePadPoll(state, poll);
        EXPECT_EQ(Told(events), step.told) << step.what;
        EXPECT_FALSE(events.lost) << step.what;
    }
}

TEST(PadPoll, ButtonsAreToldWhenTheyChangeAndOnlyThen) {
    Play({
        {"nothing held", {}, 0, 0, ""},
        {"A and the d-pad's left", {PAD_POLL_A, PAD_POLL_LEFT}, 0, 0, "+A +LEFT"},
        {"still held", {PAD_POLL_A, PAD_POLL_LEFT}, 0, 0, ""},
        {"left let go, B, Start",
         {PAD_POLL_A, PAD_POLL_B, PAD_POLL_START},
         0,
         0,
         "+B +START -LEFT"},
        {"X and the shoulders mean nothing",
         {PAD_POLL_A, PAD_POLL_B, PAD_POLL_START, 2, 4, 5},
         0,
         0,
         ""},
        {"all let go, Back, Y and the d-pad's other three",
         {PAD_POLL_BACK, PAD_POLL_Y, PAD_POLL_UP, PAD_POLL_DOWN, PAD_POLL_RIGHT},
         0,
         0,
         "-A -B +Y +BACK -START +UP +DOWN +RIGHT"},
    });
}

// Past 16000 of 32767 pressed, let go within 8000: a stick held near the edge does not chatter.
TEST(PadPoll, TheLeftStickIsTheDpadWithKerimosThresholds) {
    Play({
        {"a little left", {}, -0.4, 0, ""},
        {"left past the press point", {}, -0.5, 0, "+LEFT"},
        {"back a little, still beyond the release point", {}, -0.25, 0, ""},
        {"within the release point", {}, -0.24, 0, "-LEFT"},
        {"right and down at once", {}, 0.9, 0.9, "+RIGHT +DOWN"},
        {"over to the left in one poll", {}, -0.9, 0.9, "-RIGHT +LEFT"},
        {"up", {}, -0.9, -1.0, "-DOWN +UP"},
        {"let go", {}, 0, 0, "-LEFT -UP"},
    });
}

TEST(PadPoll, AControllerThatWentAwayIsForgottenWithoutReleases) {
    PadPollState state;
    PadPoll poll;
    poll.connected = true;
    poll.buttons[PAD_POLL_LEFT] = true;
    EXPECT_EQ(Told(TakePadPoll(state, poll)), "+LEFT");
    const PadPollEvents gone = TakePadPoll(state, PadPoll());
    EXPECT_TRUE(gone.lost);
    EXPECT_EQ(gone.count, 0);
    EXPECT_FALSE(TakePadPoll(state, PadPoll()).lost) << "told once";
    // Plugged in again with the same button held: a new press.
    EXPECT_EQ(Told(TakePadPoll(state, poll)), "+LEFT");
}

TEST(PadPoll, AxesComeInSdlsRange) {
    struct Case {
        double axis;
        int32_t value;
    };
    const Case cases[] = {{0, 0},     {1, 32767},   {-1, -32767}, {0.5, 16384},  {-0.5, -16384},
                          {3, 32767}, {-3, -32768}, {NAN, 0},     {INFINITY, 0}, {-0.00001, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PadAxisValue(c.axis), c.value) << c.axis;
    }
}

}  // namespace
