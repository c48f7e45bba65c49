#include "web/input/gamepad_web.h"

#include <emscripten/html5.h>

#include "input/pad_input.h"
#include "input/pad_poll.h"

namespace {

// The Gamepad API keeps a controller at its index while it is plugged in.
constexpr int32_t MAX_PADS = 8;
// While a controller is there it is read at least this often, a display frame's period, so that
// Start resumes a paused game whose timer is still.
constexpr int64_t POLL_PERIOD_MS = 16;

PadPollState pads[MAX_PADS];
bool anyPad = false;
int64_t lastPollMs = 0;
void (*wakeLoop)() = nullptr;

EM_BOOL OnGamepadConnected(int /*type*/, const EmscriptenGamepadEvent* /*event*/,
                           void* /*userData*/) {
    anyPad = true;  // read from now on
    if (wakeLoop != nullptr) {
        wakeLoop();
    }
    return EM_FALSE;
}

PadPoll ReadPad(int32_t index) {
    PadPoll poll;
    EmscriptenGamepadEvent status;
    if (emscripten_get_gamepad_status(index, &status) != EMSCRIPTEN_RESULT_SUCCESS ||
        status.connected == 0) {
        return poll;
    }
    poll.connected = true;
    for (int32_t button = 0; button < PAD_POLL_BUTTONS && button < status.numButtons; ++button) {
        poll.buttons[button] = status.digitalButton[button] != 0;
    }
    poll.leftX = status.numAxes > 0 ? status.axis[0] : 0.0;
    poll.leftY = status.numAxes > 1 ? status.axis[1] : 0.0;
    return poll;
}

}  // namespace

void OpenGamepads(void (*wake)()) {
    wakeLoop = wake;
    emscripten_set_gamepadconnected_callback(nullptr, EM_FALSE, OnGamepadConnected);
}

void PollGamepads(int64_t nowMs) {
    lastPollMs = nowMs;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    const int count = emscripten_get_num_gamepads();
    bool seen = false;
    for (int32_t index = 0; index < MAX_PADS; ++index) {
        const PadPoll poll = index < count ? ReadPad(index) : PadPoll();
        seen = seen || poll.connected;
        const PadPollEvents events = TakePadPoll(pads[index], poll);
        if (events.lost) {
            PadStopRepeat();
        }
        for (int32_t i = 0; i < events.count; ++i) {
            if (events.events[i].down) {
                PadPress(events.events[i].button, nowMs);
            } else {
                PadRelease(events.events[i].button, nowMs);
            }
        }
    }
    anyPad = seen;
}

void RepeatGamepadDirection(int64_t nowMs) {
    PadRepeatHeld(nowMs);
}

int64_t MsUntilGamepadPoll(int64_t nowMs) {
    const int64_t repeat = MsUntilPadRepeatDue(nowMs);
    if (!anyPad) {
        return repeat;
    }
    const int64_t poll =
        lastPollMs + POLL_PERIOD_MS > nowMs ? lastPollMs + POLL_PERIOD_MS - nowMs : 0;
    return repeat < 0 || poll < repeat ? poll : repeat;
}
