/*
 * Feeds pad buttons and stick axes into the game as virtual key presses. Each press is offered to
 * ShowKeyDown first and goes to GameKeyDown only when that returns false; releases take the same
 * two steps. Buttons and axes share one repeat, so a new direction press takes it over from the
 * one before.
 */
#include "input/pad_input.h"

#include "replay/replay_show.h"
#include "scenes/game_driver.h"

namespace {

PadRepeat repeat;

PadScreen CurrentScreen() {
    switch (ShowingScreen()) {
        case GameScreen::PLAY:
            return PadScreen::PLAY;
        case GameScreen::OPENING:
            return PadScreen::OPENING;
        default:
            return PadScreen::OTHER;
    }
}

bool IsDirection(PadButton button) {
    return button == PadButton::UP || button == PadButton::DOWN || button == PadButton::LEFT ||
           button == PadButton::RIGHT;
}

}  // namespace

void PadPress(PadButton button, int64_t nowMs) {
    const int32_t key = PadButtonKey(button, CurrentScreen());
    // Tested before the repeat starts, so a button without a key on this screen leaves a running
    // repeat alone.
    if (key == 0) {
        return;
    }
    if (IsDirection(button)) {
        StartRepeat(repeat, key, nowMs);
    }
    if (!ShowKeyDown(key, nowMs)) {
        GameKeyDown(key, nowMs);
    }
}

void PadRelease(PadButton button, int64_t nowMs) {
    if (IsDirection(button)) {
        // The screen may have changed since the press, so the key is looked up for a fixed one.
        StopRepeat(repeat, PadButtonKey(button, PadScreen::OTHER));
    }
    if (!ShowKeyUp(nowMs)) {
        GameKeyUp(nowMs);
    }
}

void PadMoveAxis(int32_t& standing, int32_t value, PadButton negative, PadButton positive,
                 int64_t nowMs) {
    const int32_t now = AxisDirection(standing, value);
    if (now == standing) {
        return;
    }
    // A stick can swing from one side to the other between two calls. The old direction is then
    // released before the new one is pressed, as two separate buttons would be.
    if (standing != 0) {
        PadRelease(standing < 0 ? negative : positive, nowMs);
    }
    standing = now;
    if (now != 0) {
        PadPress(now < 0 ? negative : positive, nowMs);
    }
}

void PadRepeatHeld(int64_t nowMs) {
    const int32_t key = TakeRepeat(repeat, nowMs);
    if (key != 0 && !ShowKeyDown(key, nowMs)) {
        GameKeyDown(key, nowMs);
    }
}

int64_t MsUntilPadRepeatDue(int64_t nowMs) {
    return MsUntilRepeat(repeat, nowMs);
}

void PadStopRepeat() {
    repeat.virtualKey = 0;
}
