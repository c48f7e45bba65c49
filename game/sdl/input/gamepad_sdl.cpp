#include "sdl/input/gamepad_sdl.h"

#include <map>

#include "input/pad_map.h"
#include "replay/replay_show.h"
#include "scenes/game_driver.h"

namespace {

std::map<SDL_JoystickID, SDL_GameController*> controllers;
PadRepeat repeat;
// Where the left stick stands on each axis (-1, 0, +1), per controller.
std::map<SDL_JoystickID, int32_t> stickX;
std::map<SDL_JoystickID, int32_t> stickY;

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

}  // namespace

PadButton PadButtonOf(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::START;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::BACK;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::RIGHT;
        default:
            return PadButton::OTHER;
    }
}

namespace {

bool IsDirection(PadButton button) {
    return button == PadButton::UP || button == PadButton::DOWN || button == PadButton::LEFT ||
           button == PadButton::RIGHT;
}

void Press(PadButton button) {
    const int32_t key = PadButtonKey(button, CurrentScreen());
    if (key == 0) {
        return;
    }
    const auto nowMs = static_cast<int64_t>(SDL_GetTicks64());
    if (IsDirection(button)) {
        StartRepeat(repeat, key, nowMs);
    }
    if (!ShowKeyDown(key, nowMs)) {
        GameKeyDown(key, nowMs);
    }
}

void Release(PadButton button) {
    if (IsDirection(button)) {
        StopRepeat(repeat, PadButtonKey(button, PadScreen::OTHER));
    }
    const auto nowMs = static_cast<int64_t>(SDL_GetTicks64());
    if (!ShowKeyUp(nowMs)) {
        GameKeyUp(nowMs);
    }
}

// The stick's axis moved: a change of direction is a release and a press of the d-pad's buttons.
void MoveAxis(int32_t& standing, int32_t value, PadButton negative, PadButton positive) {
    const int32_t now = AxisDirection(standing, value);
    if (now == standing) {
        return;
    }
    if (standing != 0) {
        Release(standing < 0 ? negative : positive);
    }
    standing = now;
    if (now != 0) {
        Press(now < 0 ? negative : positive);
    }
}

}  // namespace

bool HandleGamepadEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (controller != nullptr) {
                const SDL_JoystickID id =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                controllers[id] = controller;
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto found = controllers.find(event.cdevice.which);
            if (found != controllers.end()) {
                SDL_GameControllerClose(found->second);
                controllers.erase(found);
            }
            stickX.erase(event.cdevice.which);
            stickY.erase(event.cdevice.which);
            repeat.virtualKey = 0;
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            Press(PadButtonOf(event.cbutton.button));
            return true;
        case SDL_CONTROLLERBUTTONUP:
            Release(PadButtonOf(event.cbutton.button));
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                MoveAxis(stickX[event.caxis.which], event.caxis.value, PadButton::LEFT,
                         PadButton::RIGHT);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                MoveAxis(stickY[event.caxis.which], event.caxis.value, PadButton::UP,
                         PadButton::DOWN);
            }
            return true;
        default:
            return false;
    }
}

void RepeatHeldDirection(int64_t nowMs) {
    const int32_t key = TakeRepeat(repeat, nowMs);
    if (key != 0 && !ShowKeyDown(key, nowMs)) {
        GameKeyDown(key, nowMs);
    }
}

int64_t MsUntilPadRepeat(int64_t nowMs) {
    return MsUntilRepeat(repeat, nowMs);
}

void CloseGamepads() {
    for (auto& entry : controllers) {
        SDL_GameControllerClose(entry.second);
    }
    controllers.clear();
}
