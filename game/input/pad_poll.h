// A game controller read by polling, as a browser's Gamepad API gives it in its standard layout:
// each poll the buttons' pressed flags and the sticks' axes from -1 to 1. What changed since the
// last poll becomes the presses and releases of the buttons the game tells apart, the left stick
// read as the d-pad (pad_map.h's thresholds), so that a polled controller plays as kerimo2's does.
#pragma once

#include <cstdint>

#include "input/pad_map.h"

// The standard layout's buttons the game answers to, by their index.
constexpr int32_t PAD_POLL_A = 0;
constexpr int32_t PAD_POLL_B = 1;
constexpr int32_t PAD_POLL_Y = 3;
constexpr int32_t PAD_POLL_BACK = 8;
constexpr int32_t PAD_POLL_START = 9;
constexpr int32_t PAD_POLL_UP = 12;
constexpr int32_t PAD_POLL_DOWN = 13;
constexpr int32_t PAD_POLL_LEFT = 14;
constexpr int32_t PAD_POLL_RIGHT = 15;
constexpr int32_t PAD_POLL_BUTTONS = 17;

// One poll of one controller.
struct PadPoll {
    bool connected = false;
    bool buttons[PAD_POLL_BUTTONS] = {};
    double leftX = 0;  // -1 left to +1 right
    double leftY = 0;  // -1 up to +1 down
};

// What the game took of a controller so far.
struct PadPollState {
    bool connected = false;
    bool buttons[PAD_POLL_BUTTONS] = {};
    int32_t stickX = 0;  // -1, 0, +1
    int32_t stickY = 0;
};

struct PadPollEvent {
    PadButton button = PadButton::OTHER;
    bool down = false;
};

// At most every button the game knows and both stick axes let go and pressed.
constexpr int32_t PAD_POLL_EVENTS_MAX = 16;
struct PadPollEvents {
    int32_t count = 0;
    PadPollEvent events[PAD_POLL_EVENTS_MAX];
    bool lost = false;  // the controller went away: its held direction must stop repeating
};

// A stick's axis as SDL gives it (-32768 to 32767), from the Gamepad API's -1 to 1.
int32_t PadAxisValue(double axis);

// The changes from `state` to `poll`, in the order the buttons are listed above and then the
// stick's x and y; `state` becomes the poll. A controller that went away lets nothing go (as
// kerimo2 when one is pulled out): it is forgotten, and a new one starts with nothing held.
PadPollEvents TakePadPoll(PadPollState& state, const PadPoll& poll);
