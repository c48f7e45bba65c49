/*
 * Converts text between UTF-8 and code page 932 one character at a time, looking each up in one of
 * two sorted tables. The directions treat bad input differently: towards code page 932 the first
 * bad character ends the conversion and empties the result, while towards UTF-8 it is replaced and
 * the rest goes on.
 */
#include "web/files/cp932_convert.h"

#include <algorithm>

#include "cp932_bytes.h"

namespace {

// The binary search needs the table in ascending order of `from`; on a miss `to` is left as it
// was.
bool Find(const Cp932Pair* table, size_t count, uint32_t from, uint32_t& to) {
    const Cp932Pair* end = table + count;
    const Cp932Pair* found = std::lower_bound(
        table, end, from, [](const Cp932Pair& pair, uint32_t value) { return pair.from < value; });
    if (found == end || found->from != from) {
        return false;
    }
    to = found->to;
    return true;
}

// The code point of the UTF-8 sequence at `at`, moving `at` past it; false for bytes that are no
// UTF-8 (overlong forms and surrogates included, as iconv refuses them).
bool NextCodePoint(const std::string& utf8, size_t& at, uint32_t& codePoint) {
    const auto first = static_cast<unsigned char>(utf8[at]);
    size_t length = 0;
    uint32_t lowest = 0;
    if (first < 0x80) {
        codePoint = first;
        ++at;
        return true;
    }
    // C0 and C1 could only begin overlong forms, and 80 to BF only continue a sequence, so these
    // fall through to the refusal.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        codePoint = first & 0x1Fu;
        lowest = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        codePoint = first & 0x0Fu;
        lowest = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        codePoint = first & 0x07u;
        lowest = 0x10000;
    } else {
        return false;
    }
    if (at + length > utf8.size()) {
        return false;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[at + i]);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        // Each further byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // `lowest` catches overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes
    // must reach.
    if (codePoint < lowest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return false;
    }
    at += length;
    return true;
}

}  // namespace

bool TableUtf8ToCp932(const std::string& utf8, std::string& cp932) {
    cp932.clear();
    size_t at = 0;
    while (at < utf8.size()) {
        uint32_t codePoint = 0;
        uint32_t code = 0;
        if (!NextCodePoint(utf8, at, codePoint) ||
            !Find(CP932_FROM_UNICODE, CP932_FROM_UNICODE_COUNT, codePoint, code)) {
            cp932.clear();
            return false;
        }
        // A dropped character is no failure; `at` is already past it, so the loop simply goes on.
        if (code == CP932_NOTHING) {
            continue;
        }
        // A two-byte code goes out lead byte first: 0x82A0 becomes 82 A0.
        if (code >= 0x100) {
            cp932 += static_cast<char>(code >> 8);
        }
        cp932 += static_cast<char>(code & 0xFF);
    }
    return true;
}

std::string TableCp932ToUtf8(const std::string& cp932) {
    std::string utf8;
    size_t at = 0;
    while (at < cp932.size()) {
        const auto first = static_cast<unsigned char>(cp932[at]);
        uint32_t code = first;
        size_t length = 1;
        // A lead byte at the very end of the text has no partner and is looked up alone.
        if (IsCp932LeadByte(first) && at + 1 < cp932.size()) {
            code = (code << 8) | static_cast<unsigned char>(cp932[at + 1]);
            length = 2;
        }
        uint32_t codePoint = 0;
        AppendUtf8(utf8, Find(CP932_TO_UNICODE, CP932_TO_UNICODE_COUNT, code, codePoint) ? codePoint
                                                                                         : 0xFFFD);
        // An unknown pair is skipped whole, so its two bytes give one U+FFFD.
        at += length;
    }
    return utf8;
}
