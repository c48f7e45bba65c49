// The conversion between UTF-8 and code page 932 the browser build uses, since its C library has
// none: kerimo2's own conversion (the C library's iconv) written out as tables at build time by
// make_cp932_table, so the page takes and shows exactly the characters kerimo2 does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One character: a Unicode code point and its code page 932 code (one byte below 0x100, else the
// lead byte times 256 plus the trail byte), in either order as the table says.
struct Cp932Pair {
    uint32_t from;
    uint32_t to;
};

// What a character code page 932 takes and drops (the tags, U+E0000 on) stands for in the table.
constexpr uint32_t CP932_NOTHING = 0xFFFFFFFF;

// The generated tables, sorted by their `from`.
extern const Cp932Pair CP932_FROM_UNICODE[];
extern const size_t CP932_FROM_UNICODE_COUNT;
extern const Cp932Pair CP932_TO_UNICODE[];
extern const size_t CP932_TO_UNICODE_COUNT;

// A UTF-8 text in code page 932; false (cp932 empty) when it holds a character code page 932
// lacks, or bytes that are no UTF-8.
bool TableUtf8ToCp932(const std::string& utf8, std::string& cp932);
// A code page 932 text in UTF-8; a byte or pair that is no character becomes U+FFFD.
std::string TableCp932ToUtf8(const std::string& cp932);
// Appends one Unicode code point as UTF-8. Inline, for the table maker as well, which makes the
// tables the rest of this file needs.
inline void AppendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}
