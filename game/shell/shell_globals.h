// Process-wide handles of the Windows shell.
#pragma once

#include "windows_api.h"

// The instance handle handed to WinMain: the module of the bitmap resources and of the clap.
extern HINSTANCE instanceHandle;

// Converts code page 932 bytes to UTF-16, so texts come out right whatever the system's language.
// Returns the number of wide characters written (without the terminator); the output is always
// terminated.
int WideFromGameText(const char* text, wchar_t* wide, int wideCapacity);

// A message box with the game's caption, owned by the window, texts in code page 932.
void ShowGameMessage(HWND owner, const char* text);
