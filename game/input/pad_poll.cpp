/*
 * Compares each poll with the state kept from the last one and reports the differences as presses
 * and releases. TakePadPoll goes through the mapped buttons, then gives each stick axis to
 * MoveStick, which scales it and lets AxisDirection judge it against the direction it stood in.
 * Buttons and stick are tracked apart, so both can report the same direction.
 */
#include "input/pad_poll.h"

#include <cmath>

namespace {

struct Mapped {
    int32_t index;
    PadButton button;
};

constexpr Mapped MAPPED[] = {
    {PAD_POLL_A, PadButton::A},         {PAD_POLL_B, PadButton::B},
    {PAD_POLL_Y, PadButton::Y},         {PAD_POLL_BACK, PadButton::BACK},
    {PAD_POLL_START, PadButton::START}, {PAD_POLL_UP, PadButton::UP},
    {PAD_POLL_DOWN, PadButton::DOWN},   {PAD_POLL_LEFT, PadButton::LEFT},
    {PAD_POLL_RIGHT, PadButton::RIGHT},
};

void Add(PadPollEvents& events, PadButton button, bool down) {
    if (events.count < PAD_POLL_EVENTS_MAX) {
        events.events[events.count++] = {button, down};
    }
}

void MoveStick(PadPollEvents& events, int32_t& standing, double axis, PadButton negative,
               PadButton positive) {
    const int32_t now = AxisDirection(standing, PadAxisValue(axis));
    if (now == standing) {
        return;
    }
    // A flick from left to right between two polls releases LEFT before it presses RIGHT.
    if (standing != 0) {
        Add(events, standing < 0 ? negative : positive, false);
    }
    standing = now;
    if (now != 0) {
        Add(events, now < 0 ? negative : positive, true);
    }
}

}  // namespace

int32_t PadAxisValue(double axis) {
    // NaN passes both range checks below and has no int32_t value, so it counts as a centred
    // stick.
    if (!std::isfinite(axis)) {
        return 0;
    }
    // 0.5 gives 16383.5, rounded to 16384, which is past PAD_AXIS_PRESS.
    const double scaled = std::round(axis * 32767.0);
    if (scaled <= -32768.0) {
        return -32768;
    }
    if (scaled >= 32767.0) {
        return 32767;
    }
    return static_cast<int32_t>(scaled);
}

PadPollEvents TakePadPoll(PadPollState& state, const PadPoll& poll) {
    PadPollEvents events;
    if (!poll.connected) {
        // Read before the reset, so only the first poll after a disconnect reports the loss.
        events.lost = state.connected;
        state = PadPollState();
        return events;
    }
    state.connected = true;
    for (const Mapped& mapped : MAPPED) {
        const bool down = poll.buttons[mapped.index];
        if (down != state.buttons[mapped.index]) {
            state.buttons[mapped.index] = down;
            Add(events, mapped.button, down);
        }
    }
    MoveStick(events, state.stickX, poll.leftX, PadButton::LEFT, PadButton::RIGHT);
    MoveStick(events, state.stickY, poll.leftY, PadButton::UP, PadButton::DOWN);
    return events;
}
