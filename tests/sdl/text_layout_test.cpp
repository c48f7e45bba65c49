// The texts' grid: 8 pixels a byte, 16 for a double-byte character, a box 8·n by 16, each
// character with its UTF-8 form. The strings are code page 932 bytes, written out.
#include <gtest/gtest.h>

#include <string>

#include "sdl/display/logic/text_layout.h"

namespace {

std::string Describe(const TextLayout& box) {
    std::string out = std::to_string(box.width) + "x" + std::to_string(box.height) + ":";
    for (const LaidOutGlyph& glyph : box.glyphs) {
        out += " " + std::to_string(glyph.x) + "+" + std::to_string(glyph.width) + "[" +
               glyph.utf8 + "]";
    }
    return out;
}

TEST(TextLayout, SingleAndDoubleByteCharactersTakeTheirCells) {
    struct Case {
        const char* cp932;
        const char* wanted;
    };
    const Case cases[] = {
        {"next", "32x16: 0+8[n] 8+8[e] 16+8[x] 24+8[t]"},
        // 得点 (two double-byte characters)
        {"\x93\xBE\x93\x5F", "32x16: 0+16[得] 16+16[点]"},
        // "↑,Space" mixes both; 0x5C as a trail byte is no backslash.
        {"\x81\xAA,A", "32x16: 0+16[↑] 16+8[,] 24+8[A]"},
        {"\x83\x5C", "16x16: 0+16[ソ]"},
        // Half-width katakana are single bytes.
        {"\xB1\xB2", "16x16: 0+8[ｱ] 8+8[ｲ]"},
        // ケリモⅡ: Ⅱ is one of code page 932's own characters (0x8755).
        {"\x83\x50\x83\x8A\x83\x82\x87\x55", "64x16: 0+16[ケ] 16+16[リ] 32+16[モ] 48+16[Ⅱ]"},
        {"", "0x16:"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(LayOutGameText(c.cp932)), c.wanted) << "text " << c.wanted;
    }
}

TEST(TextLayout, ABrokenCharacterKeepsItsCellAndDrawsNothing) {
    // A lead byte at the end, and a byte that is no character: the box keeps 8 pixels a byte.
    EXPECT_EQ(Describe(LayOutGameText("A\x82")), "16x16: 0+8[A] 8+8[]");
    EXPECT_EQ(Describe(LayOutGameText("\xA0Z")), "16x16: 0+8[] 8+8[Z]");
}

TEST(TextLayout, Utf8ToCodePage932AndBack) {
    std::string cp932;
    ASSERT_TRUE(Utf8ToCp932("名前Ab", cp932));
    EXPECT_EQ(cp932,
              "\x96\xBC\x91\x4F"
              "Ab");
    EXPECT_EQ(Cp932CharacterToUtf8("\x96\xBC", 2), "名");
    EXPECT_FALSE(Utf8ToCp932("\xF0\x9F\x8E\x88", cp932)) << "a balloon emoji has no code";
    EXPECT_FALSE(Utf8ToCp932("\xE5", cp932)) << "a cut UTF-8 sequence";
}

}  // namespace
