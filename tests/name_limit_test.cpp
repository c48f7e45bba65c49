// The name box's rule: at most 16 bytes of code page 932, whole characters only, no control
// characters, so that every name the box lets through is stored whole and comes back exactly.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "files/name_limit.h"

namespace {

// The name file holds at most 16 bytes of name.
constexpr size_t NAME_LIMIT = 16;

// Code page 932 bytes of a few characters.
const std::string KE = "\x83\x50";     // ケ
const std::string RI = "\x83\x8A";     // リ
const std::string TWO = "\x87\x55";    // Ⅱ
const std::string SLASH = "\x83\x5C";  // ソ: its trail byte is the backslash
const std::string KANA_A = "\xB1";     // ｱ, half-width: one byte
const std::string BACKSLASH = "\\";    // a single-byte character of its own

std::string Times(const std::string& text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) {
        all += text;
    }
    return all;
}

const char* NameOf(NameCheck check) {
    switch (check) {
        case NameCheck::FITS:
            return "fits";
        case NameCheck::TOO_LONG:
            return "too long";
        case NameCheck::BROKEN_CHARACTER:
            return "broken character";
        case NameCheck::CONTROL_CHARACTER:
            return "control character";
    }
    return "?";
}

}  // namespace

TEST(NameLimit, SixteenBytesOfCodePage932) {
    struct Case {
        const char* what;
        std::string bytes;
        NameCheck want;
    };
    const Case cases[] = {
        {"empty", "", NameCheck::FITS},
        {"sixteen single-byte", std::string(16, 'A'), NameCheck::FITS},
        {"seventeen single-byte", std::string(17, 'A'), NameCheck::TOO_LONG},
        {"eight double-byte", Times(KE + RI, 4), NameCheck::FITS},
        {"nine double-byte", Times(KE + RI, 4) + TWO, NameCheck::TOO_LONG},
        {"seven double-byte and two single", Times(KE, 7) + "AB", NameCheck::FITS},
        {"seven double-byte and three single", Times(KE, 7) + "ABC", NameCheck::TOO_LONG},
        {"fifteen single and one double-byte", std::string(15, 'A') + TWO, NameCheck::TOO_LONG},
        {"half-width kana are one byte", Times(KANA_A, 16), NameCheck::FITS},
        {"trail byte like a backslash", Times(SLASH, 8), NameCheck::FITS},
        {"a backslash of its own", BACKSLASH + "A", NameCheck::FITS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(NameOf(CheckNameBytes(c.bytes.data(), c.bytes.size(), NAME_LIMIT)),
                     NameOf(c.want));
    }
}

TEST(NameLimit, OnlyWholeCharactersWithoutControls) {
    struct Case {
        const char* what;
        std::string bytes;
        NameCheck want;
    };
    const Case cases[] = {
        {"lead byte at the end", "AB" + KE.substr(0, 1), NameCheck::BROKEN_CHARACTER},
        {"lead byte before a byte that cannot trail", KE.substr(0, 1) + "\x1F",
         NameCheck::BROKEN_CHARACTER},
        {"a double-byte character cut by the limit", std::string(15, 'A') + KE.substr(0, 1),
         NameCheck::BROKEN_CHARACTER},
        {"0x80 is no character", "A\x80", NameCheck::BROKEN_CHARACTER},
        {"0xA0 is no character", "\xA0", NameCheck::BROKEN_CHARACTER},
        {"0xFD is no character", "\xFD", NameCheck::BROKEN_CHARACTER},
        {"line feed", "Bob\n", NameCheck::CONTROL_CHARACTER},
        {"carriage return", "Bob\r", NameCheck::CONTROL_CHARACTER},
        {"NUL inside", std::string("Bo\0b", 4), NameCheck::CONTROL_CHARACTER},
        {"tab", "\tBob", NameCheck::CONTROL_CHARACTER},
        {"delete", "Bob\x7F", NameCheck::CONTROL_CHARACTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(NameOf(CheckNameBytes(c.bytes.data(), c.bytes.size(), NAME_LIMIT)),
                     NameOf(c.want));
    }
}
