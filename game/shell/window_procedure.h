// The game window's message handling: keys and ticks go to the current scene while the game is the
// active application; the window's destruction ends the run.
#pragma once

#include "windows_api.h"

LRESULT CALLBACK GameWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
