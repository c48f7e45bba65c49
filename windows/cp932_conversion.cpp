/*
 * Converts between code page 932 bytes and wide text by explicit length, neither needing nor
 * adding a terminator. The string versions call Windows twice, first to measure and then to fill.
 */
#include "cp932_conversion.h"

#include "windows_api.h"

namespace {

constexpr UINT CODE_PAGE_932 = 932;

}  // namespace

int WideFromCp932(const char* bytes, int length, wchar_t* wide, int capacity) {
    // Windows takes a length of -1 as NUL-terminated text, so negative lengths must stop here.
    if (length <= 0) {
        return 0;
    }
    const int written = MultiByteToWideChar(CODE_PAGE_932, 0, bytes, length, wide, capacity);
    return written > 0 ? written : 0;
}

std::wstring WideFromCp932(const std::string& bytes) {
    if (bytes.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CODE_PAGE_932, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    WideFromCp932(bytes.data(), size, text.data(), length);
    return text;
}

bool Cp932FromWide(const std::wstring& text, std::string& bytes) {
    bytes.clear();
    // Windows fails on a zero length, which would make an empty text look unconvertible.
    if (text.empty()) {
        return true;
    }
    const int size = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(CODE_PAGE_932, WC_NO_BEST_FIT_CHARS, text.data(), size,
                                           nullptr, 0, nullptr, &usedDefault);
    // The measuring call already reports a character without a form, so bytes is still empty here;
    // a failed round trip below leaves it filled.
    if (length <= 0 || usedDefault) {
        return false;
    }
    bytes.assign(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CODE_PAGE_932, WC_NO_BEST_FIT_CHARS, text.data(), size, bytes.data(),
                        length, nullptr, &usedDefault);
    // A character that code page 932 only maps one way would come back as another one.
    return !usedDefault && WideFromCp932(bytes) == text;
}
