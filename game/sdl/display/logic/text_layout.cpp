/*
 * Turns the game's code page 932 texts into placed UTF-8 glyphs, and UTF-8 back into code page
 * 932. LayOutGameText walks the bytes cell by cell and passes each cell's bytes to
 * Cp932CharacterToUtf8. Both directions end in Convert, which opens and closes its own iconv
 * descriptor, so calls share no state.
 */
#include "sdl/display/logic/text_layout.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

// Converts whole input with one conversion descriptor; false on any byte it cannot convert.
bool Convert(const char* to, const char* from, const char* bytes, size_t length, std::string& out) {
    out.clear();
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    std::string input(bytes, length);
    char* in = input.data();
    size_t inLeft = length;
    char buffer[64];
    bool ok = true;
    while (inLeft > 0) {
        char* outPointer = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(converter, &in, &inLeft, &outPointer, &outLeft);
        out.append(buffer, static_cast<size_t>(outPointer - buffer));
        // E2BIG only means the 64-byte buffer is full: its content is already appended, and the
        // next round goes on from the advanced in and inLeft.
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(converter);
    if (!ok) {
        out.clear();
    }
    return ok;
}

}  // namespace

std::string Cp932CharacterToUtf8(const char* bytes, size_t length) {
    std::string utf8;
    // The result can be ignored because a failed Convert leaves utf8 empty.
    Convert("UTF-8", "CP932", bytes, length, utf8);
    return utf8;
}

bool Utf8ToCp932(const std::string& utf8, std::string& cp932) {
    return Convert("CP932", "UTF-8", utf8.data(), utf8.size(), cp932);
}

TextLayout LayOutGameText(const char* text) {
    TextLayout box;
    const size_t length = std::strlen(text);
    size_t i = 0;
    while (i < length) {
        // The cells are the core's (display/text_grid.h), so every front end places alike.
        const TextCell cell = TextCellAt(text, static_cast<int32_t>(i));
        const auto bytes = static_cast<size_t>(cell.byteCount);
        box.glyphs.push_back({cell.x, cell.width, Cp932CharacterToUtf8(text + i, bytes)});
        i += bytes;
    }
    // Counted in bytes, not characters: a single-byte character and a double-byte one make 3
    // bytes, 24 pixels.
    box.width = static_cast<int32_t>(length) * SINGLE_BYTE_WIDTH;
    return box;
}
