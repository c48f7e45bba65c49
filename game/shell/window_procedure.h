// The game window's message handling: keys, ticks, activation and paint requests go to the game
// (scenes/game_driver.h); the window's destruction ends the run.
#pragma once

#include "windows_api.h"

LRESULT CALLBACK GameWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
