// Process-wide handles of the Windows shell.
#pragma once

#include "windows_api.h"

// The instance handle handed to WinMain: the module of the bitmap resources and of the clap.
extern HINSTANCE instanceHandle;

// A message box with the game's caption, owned by the window, texts in code page 932.
void ShowGameMessage(HWND owner, const char* text);
