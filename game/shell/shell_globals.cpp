#include "shell_globals.h"

#include "../scenes/screen_texts.h"

HINSTANCE instanceHandle = nullptr;

int WideFromGameText(const char* text, wchar_t* wide, int wideCapacity) {
    constexpr UINT CODE_PAGE_JAPANESE = 932;
    int written = MultiByteToWideChar(CODE_PAGE_JAPANESE, 0, text, -1, wide, wideCapacity);
    if (written <= 0) {
        wide[0] = L'\0';
        return 0;
    }
    return written - 1;
}

void ShowGameMessage(HWND owner, const char* text) {
    wchar_t wideText[256];
    wchar_t wideCaption[64];
    WideFromGameText(text, wideText, 256);
    WideFromGameText(TEXT_CAPTION, wideCaption, 64);
    MessageBoxW(owner, wideText, wideCaption, MB_OK);
}
