/*
 * Turns SDL's controller events into calls of the pad functions in input/pad_input.h, stamped with
 * SDL's millisecond clock. Open controllers and stick positions are kept per joystick instance id
 * until the device is removed. The repeat functions only pass the caller's time on, so it should
 * be read from the same clock as the event times here.
 */
#include "sdl/input/gamepad_sdl.h"

#include <map>

#include "input/pad_input.h"

namespace {

// Owns the open handles; each stays here until its device is removed or CloseGamepads runs.
std::map<SDL_JoystickID, SDL_GameController*> controllers;
// Where the left stick stands on each axis (-1, 0, +1), per controller.
std::map<SDL_JoystickID, int32_t> stickX;
std::map<SDL_JoystickID, int32_t> stickY;

int64_t NowMs() {
    return static_cast<int64_t>(SDL_GetTicks64());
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

bool HandleGamepadEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event `which` is a device index, in the later ones an instance id, so the
            // key is asked of the opened controller.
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
            // Ends the repeat without relying on a release event from the controller that has
            // gone.
            PadStopRepeat();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            PadPress(PadButtonOf(event.cbutton.button), NowMs());
            return true;
        case SDL_CONTROLLERBUTTONUP:
            PadRelease(PadButtonOf(event.cbutton.button), NowMs());
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // A controller's first motion on an axis creates its entry as 0, the centre.
                PadMoveAxis(stickX[event.caxis.which], event.caxis.value, PadButton::LEFT,
                            PadButton::RIGHT, NowMs());
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                PadMoveAxis(stickY[event.caxis.which], event.caxis.value, PadButton::UP,
                            PadButton::DOWN, NowMs());
            }
            return true;
        default:
            return false;
    }
}

void RepeatHeldDirection(int64_t nowMs) {
    PadRepeatHeld(nowMs);
}

int64_t MsUntilPadRepeat(int64_t nowMs) {
    return MsUntilPadRepeatDue(nowMs);
}

// Call this before SDL_Quit, as the handles are SDL's. The map is emptied so that no closed handle
// can be closed twice.
void CloseGamepads() {
    for (auto& entry : controllers) {
        SDL_GameControllerClose(entry.second);
    }
    controllers.clear();
}
