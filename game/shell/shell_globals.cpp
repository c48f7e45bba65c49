/*
 * Keeps the shell's instance handle and shows its message boxes.
 */
#include "shell_globals.h"

#include "../scenes/screen_texts.h"
#include "cp932_conversion.h"

HINSTANCE instanceHandle = nullptr;

void ShowGameMessage(HWND owner, const char* text) {
    // Both converted temporaries live until the box is closed.
    MessageBoxW(owner, WideFromCp932(text).c_str(), WideFromCp932(TEXT_CAPTION).c_str(), MB_OK);
}
