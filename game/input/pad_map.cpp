/*
 * Maps buttons and stick positions to virtual keys and times the repeat of one held key. The
 * functions keep no state of their own: the caller passes in the axis's last direction or a
 * PadRepeat. Key 0 stands for no key throughout.
 */
#include "input/pad_map.h"

#include "scenes/virtual_keys.h"

int32_t PadButtonKey(PadButton button, PadScreen screen) {
    switch (button) {
        case PadButton::A:
            return screen == PadScreen::PLAY ? KEY_UP : KEY_RETURN;
        case PadButton::B:
            return KEY_SPACE;
        case PadButton::Y:
            return screen == PadScreen::OPENING ? KEY_F1 : 0;
        case PadButton::START:
            return KEY_RETURN;
        case PadButton::BACK:
            return KEY_ESCAPE;
        case PadButton::UP:
            return KEY_UP;
        case PadButton::DOWN:
            return KEY_DOWN;
        case PadButton::LEFT:
            return KEY_LEFT;
        case PadButton::RIGHT:
            return KEY_RIGHT;
        case PadButton::OTHER:
            return 0;
    }
    return 0;
}

int32_t AxisDirection(int32_t previousDirection, int32_t value) {
    const int32_t magnitude = value < 0 ? -value : value;
    const int32_t sign = value < 0 ? -1 : 1;
    if (magnitude >= PAD_AXIS_PRESS) {
        return sign;
    }
    // Between the thresholds a direction only survives, it never starts: 9000 after +1 stays +1,
    // but after 0 or -1 it gives 0. At exactly 8000 the stick lets go.
    if (previousDirection != 0 && previousDirection == sign && magnitude > PAD_AXIS_RELEASE) {
        return previousDirection;
    }
    return 0;
}

void StartRepeat(PadRepeat& repeat, int32_t virtualKey, int64_t nowMs) {
    repeat.virtualKey = virtualKey;
    repeat.nextMs = nowMs + PAD_REPEAT_DELAY_MS;
}

void StopRepeat(PadRepeat& repeat, int32_t virtualKey) {
    // Releasing a direction that a newer press has replaced must not end the newer one's repeat.
    if (repeat.virtualKey == virtualKey) {
        repeat.virtualKey = 0;
    }
}

int32_t TakeRepeat(PadRepeat& repeat, int64_t nowMs) {
    if (repeat.virtualKey == 0 || nowMs < repeat.nextMs) {
        return 0;
    }
    // A loop that came late sends one repeat, not a burst.
    repeat.nextMs = nowMs + PAD_REPEAT_INTERVAL_MS;
    return repeat.virtualKey;
}

int64_t MsUntilRepeat(const PadRepeat& repeat, int64_t nowMs) {
    if (repeat.virtualKey == 0) {
        return -1;
    }
    // An overdue repeat waits 0, since a negative result could be taken for the -1 above.
    return repeat.nextMs > nowMs ? repeat.nextMs - nowMs : 0;
}
