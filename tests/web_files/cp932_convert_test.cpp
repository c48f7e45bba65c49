// The browser build's code page 932 conversion, from the tables made of kerimo2's own: the
// characters where code page 932 differs from plain Shift JIS, and texts that must be refused.
#include "web/files/cp932_convert.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp932Tables, CharactersOfCodePage932) {
    struct Case {
        const char* utf8;
        std::string cp932;
    };
    const Case cases[] = {
        {"A", "A"},
        {"\\", "\\"},
        {"Ⅰ", "\x87\x54"},   // an NEC special character, missing from plain Shift JIS
        {"～", "\x81\x60"},  // the full-width tilde, where Shift JIS has the wave dash
        {"ソ", "\x83\x5C"},  // a trail byte that is a backslash
        {"ｱ", "\xB1"},       // half-width katakana: one byte
        {"髙", "\xFB\xFC"},  // an IBM extension
        {"ケリモⅡ", "\x83\x50\x83\x8A\x83\x82\x87\x55"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string cp932;
        EXPECT_TRUE(TableUtf8ToCp932(c.utf8, cp932)) << c.utf8;
        EXPECT_EQ(cp932, c.cp932) << c.utf8;
        EXPECT_EQ(TableCp932ToUtf8(c.cp932), c.utf8);
    }
}

TEST(Cp932Tables, TextsWithoutACodePage932CharacterAreRefusedWhole) {
    const char* refused[] = {
        "é",             // Latin with an accent
        "ケリモ😀",       // beyond the basic plane
        "ab\xFF",        // no UTF-8
        "\xC0\xAF",      // an overlong '/'
        "\xED\xA0\x80",  // a surrogate
        "\xE3\x82",      // a character cut off
    };
    for (const char* text : refused) {
        std::string cp932 = "old";
        EXPECT_FALSE(TableUtf8ToCp932(text, cp932)) << text;
        EXPECT_TRUE(cp932.empty());
    }
}

// kerimo2's conversion takes the tag characters and writes nothing for them.
TEST(Cp932Tables, TagCharactersAreDropped) {
    std::string cp932;
    EXPECT_TRUE(TableUtf8ToCp932("ケ\xF3\xA0\x80\x81リ", cp932));
    EXPECT_EQ(cp932, "\x83\x50\x83\x8A");
}

TEST(Cp932Tables, BytesWithoutACharacterShowAsReplacement) {
    EXPECT_EQ(TableCp932ToUtf8("a\x80"
                               "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(TableCp932ToUtf8("\x83"), "\xEF\xBF\xBD");  // a lead byte at the end
}

TEST(Cp932Tables, EveryTableIsSortedAndEveryCharacterComesBack) {
    for (size_t i = 1; i < CP932_FROM_UNICODE_COUNT; ++i) {
        ASSERT_LT(CP932_FROM_UNICODE[i - 1].from, CP932_FROM_UNICODE[i].from);
    }
    for (size_t i = 1; i < CP932_TO_UNICODE_COUNT; ++i) {
        ASSERT_LT(CP932_TO_UNICODE[i - 1].from, CP932_TO_UNICODE[i].from);
    }
    // Every code page 932 character read as Unicode is written back as the same code.
    for (size_t i = 0; i < CP932_TO_UNICODE_COUNT; ++i) {
        const uint32_t code = CP932_TO_UNICODE[i].from;
        std::string cp932;
        if (code >= 0x100) {
            cp932 += static_cast<char>(code >> 8);
        }
        cp932 += static_cast<char>(code & 0xFF);
        std::string again;
        ASSERT_TRUE(TableUtf8ToCp932(TableCp932ToUtf8(cp932), again)) << std::hex << code;
        // NEC's and IBM's duplicates read as one Unicode character, which writes as the one code
        // page 932 prefers; that one reads as the same character.
        EXPECT_EQ(TableCp932ToUtf8(again), TableCp932ToUtf8(cp932)) << std::hex << code;
    }
}

}  // namespace
