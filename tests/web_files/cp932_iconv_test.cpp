// The browser build's tables against kerimo2's conversion itself (the C library's iconv): every
// Unicode character and every code page 932 code, converted both ways, gives the same answer.
#include <gtest/gtest.h>

#include "cp932_bytes.h"
#include "sdl/display/logic/text_layout.h"
#include "web/files/cp932_convert.h"

namespace {

// AppendUtf8 adds to the string it is given, so a fresh one gives the character alone.
std::string Utf8Of(uint32_t codePoint) {
    std::string out;
    AppendUtf8(out, codePoint);
    return out;
}

TEST(Cp932TablesAgainstIconv, EveryUnicodeCharacter) {
    size_t differences = 0;
    for (uint32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        // Surrogates are halves of UTF-16 pairs and have no valid UTF-8 form.
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            continue;
        }
        const std::string utf8 = Utf8Of(codePoint);
        std::string byIconv;
        std::string byTable;
        const bool iconvTakes = Utf8ToCp932(utf8, byIconv);
        const bool tableTakes = TableUtf8ToCp932(utf8, byTable);
        // The outputs must match on a refusal too, so what is left in the string then counts as
        // part of the answer.
        if (iconvTakes != tableTakes || byIconv != byTable) {
            ADD_FAILURE() << "U+" << std::hex << codePoint;
            // The eleventh difference ends the loop, so that a broken table does not flood the
            // log.
            if (++differences > 10) {
                return;
            }
        }
    }
}

TEST(Cp932TablesAgainstIconv, EveryCodePage932Code) {
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const bool single = code < 0x100;
        // A code is kept when its length suits its first byte: 0x41 alone and 0x8350 are tested,
        // while 0x83 alone is half a character and 0x4142 is two characters.
        if (single == IsCp932LeadByte(static_cast<unsigned char>(single ? code : code >> 8))) {
            continue;
        }
        const std::string cp932 = single ? std::string(1, bytes[1]) : std::string(bytes, 2);
        const std::string byIconv = Cp932CharacterToUtf8(cp932.data(), cp932.size());
        const std::string byTable = TableCp932ToUtf8(cp932);
        // For a code without a character iconv's side gives an empty text, but the table gives
        // U+FFFD.
        EXPECT_EQ(byTable, byIconv.empty() ? "\xEF\xBF\xBD" : byIconv) << std::hex << code;
    }
}

TEST(Cp932TablesAgainstIconv, WholeTexts) {
    for (const char* text : {"ケリモⅡ制作チーム", "名前は16バイト～", "ｹﾘﾓ ABC 123", "é ケリモ"}) {
        std::string byIconv;
        std::string byTable;
        EXPECT_EQ(Utf8ToCp932(text, byIconv), TableUtf8ToCp932(text, byTable)) << text;
        EXPECT_EQ(byIconv, byTable) << text;
    }
}

}  // namespace
