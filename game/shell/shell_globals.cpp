#include "shell_globals.h"

#include "../scenes/screen_texts.h"
#include "code_page_text.h"

HINSTANCE instanceHandle = nullptr;

void ShowGameMessage(HWND owner, const char* text) {
    wchar_t wideText[256];
    wchar_t wideCaption[64];
    WideFromCp932(text, wideText, 256);
    WideFromCp932(TEXT_CAPTION, wideCaption, 64);
    MessageBoxW(owner, wideText, wideCaption, MB_OK);
}
