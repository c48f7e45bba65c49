/*
 * Converts between wide text and code page 932, and reads window texts. Each conversion calls
 * Windows twice, once to measure and once to fill a string of that size. Cp932FromWide also
 * converts its result back through WideFromCp932 and accepts only an identical text.
 */
#include "code_page_text.h"

std::wstring WideFromCp932(const std::string& bytes) {
    if (bytes.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(bytes.size());
    // With an explicit size no terminating null is counted or written. A size of 0 would be an
    // error, hence the early return above.
    const int length = MultiByteToWideChar(TEXT_CODE_PAGE, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(TEXT_CODE_PAGE, 0, bytes.data(), size, text.data(), length);
    return text;
}

bool Cp932FromWide(const std::wstring& text, std::string& bytes) {
    bytes.clear();
    if (text.empty()) {
        return true;
    }
    const int size = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(TEXT_CODE_PAGE, WC_NO_BEST_FIT_CHARS, text.data(), size,
                                           nullptr, 0, nullptr, &usedDefault);
    // A character with no code page 932 form sets usedDefault; bytes is still empty at this point.
    if (length <= 0 || usedDefault) {
        return false;
    }
    bytes.assign(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(TEXT_CODE_PAGE, WC_NO_BEST_FIT_CHARS, text.data(), size, bytes.data(),
                        length, nullptr, &usedDefault);
    // A character that code page 932 only maps one way would come back as another one.
    return !usedDefault && WideFromCp932(bytes) == text;
}

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}
