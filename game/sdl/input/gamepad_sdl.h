// Game controllers, opened and closed as they are plugged in and out, their buttons and the left
// stick turned into the scenes' keys (pad_map.h), held directions repeating.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "input/pad_map.h"

// Handles a controller event; true when it was one.
bool HandleGamepadEvent(const SDL_Event& event);
// Sends the repeat of a held direction when it is due.
void RepeatHeldDirection(int64_t nowMs);
// How long until the next repeat, -1 when nothing repeats.
int64_t MsUntilPadRepeat(int64_t nowMs);
// Closes every controller.
void CloseGamepads();
// The controller's button (SDL_GameControllerButton) as the game tells them apart.
PadButton PadButtonOf(uint8_t button);
