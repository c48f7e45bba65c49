// The text grid: which font draws the texts, decided from what was measured of the fonts at hand,
// and the box every text stands in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cp932_bytes.h"
#include "display/text_grid.h"
#include "scenes/screen_texts.h"

namespace {

struct MeasuredFont {
    const char* what;
    int32_t cellHeight;
    int32_t emHeight;
    std::vector<int32_t> singleByteWidths;
    std::vector<int32_t> doubleByteWidths;
    bool fits;
};

FontMeasurement Measurement(const MeasuredFont& font) {
    FontMeasurement measurement;
    measurement.cellHeight = font.cellHeight;
    measurement.emHeight = font.emHeight;
    for (int32_t width : font.singleByteWidths) {
        RecordCharacterWidth(measurement, 1, width);
    }
    for (int32_t width : font.doubleByteWidths) {
        RecordCharacterWidth(measurement, 2, width);
    }
    return measurement;
}

// Figures as Wine measures these fonts asked for as a 16-pixel cell.
const std::vector<MeasuredFont>& Fonts() {
    static const std::vector<MeasuredFont> fonts = {
        {"the Japanese system font: 16 cell, 16 em, 8 and 16 wide",
         16,
         16,
         {8, 8, 8},
         {16, 16},
         true},
        {"IPAGothic by the system font's name: 15 em in a 16 cell",
         16,
         15,
         {8, 8},
         {16, 16},
         false},
        {"VL Gothic: 15 cell, 6 and 12 wide", 15, 12, {6, 6}, {12, 12}, false},
        {"a font with the arrows half width", 16, 16, {8, 8}, {16, 8, 16}, false},
        {"a proportional font whose widths average 8", 16, 16, {4, 12}, {16, 16}, false},
        {"one double-byte character too wide", 16, 16, {8}, {16, 17}, false},
        {"a font 24 pixels high", 24, 16, {8}, {16}, false},
        {"no double-byte character measured", 16, 16, {8, 8}, {}, false},
        {"no single-byte character measured", 16, 16, {}, {16}, false},
        {"nothing measured (no font)", 0, 0, {}, {}, false},
    };
    return fonts;
}

TEST(TextGrid, OnlyAFontOfExactlyTheGridsMetricsFits) {
    for (const MeasuredFont& font : Fonts()) {
        EXPECT_EQ(FitsTextGrid(Measurement(font)), font.fits) << font.what;
    }
}

TEST(TextGrid, TheShippedFontStandsInWhereTheSystemsDoesNotFit) {
    for (const MeasuredFont& font : Fonts()) {
        const FontMeasurement measured = Measurement(font);
        // The system's own font whenever it fits, loaded or not.
        const TextFontChoice expectedWithShipped =
            font.fits ? TextFontChoice::FROM_SYSTEM : TextFontChoice::SHIPPED;
        EXPECT_EQ(ChooseTextFont(measured, true), expectedWithShipped) << font.what;
        // Without the shipped file the game still draws, in whatever the system gives.
        EXPECT_EQ(ChooseTextFont(measured, false), TextFontChoice::FROM_SYSTEM) << font.what;
    }
}

TEST(TextGrid, LeadBytesOfCodePage932StartDoubleByteCharacters) {
    const std::pair<uint8_t, int32_t> cases[] = {
        {0x00, 1}, {0x41, 1}, {0x7F, 1}, {0x80, 1}, {0x81, 2}, {0x9F, 2},
        {0xA0, 1}, {0xB1, 1},  // half-width katakana ｱ: one byte, one cell
        {0xDF, 1}, {0xE0, 2}, {0xEF, 2}, {0xFC, 2}, {0xFD, 1}, {0xFF, 1},
    };
    for (const auto& [byte, bytes] : cases) {
        const char text[] = {static_cast<char>(byte), 'A', '\0'};
        EXPECT_EQ(CharacterBytesAt(text), bytes) << "byte 0x" << std::hex << int{byte};
    }
    const char cutOff[] = {static_cast<char>(0x82), '\0'};
    EXPECT_EQ(CharacterBytesAt(cutOff), 1) << "a lead byte at the end stands for itself";
}

std::vector<int32_t> Advances(const char* text, int32_t capacity = 64) {
    std::vector<int32_t> advances(static_cast<size_t>(capacity), -1);
    advances.resize(static_cast<size_t>(GridAdvances(text, advances.data(), capacity)));
    return advances;
}

TEST(TextGrid, EachCharacterOfTheGamesTextsAdvancesByItsCells) {
    // "↑,Space : 回転": the arrow and both kanji are double-byte.
    EXPECT_EQ(Advances(TEXT_PAUSE_HELP[2]),
              (std::vector<int32_t>{16, 8, 8, 8, 8, 8, 8, 8, 8, 8, 16, 16}));
    // "・初級(おばあちゃんのためのモード)": two single-byte parentheses, 16 double-byte
    // characters, 34 bytes in all.
    const std::vector<int32_t> easy = Advances(TEXT_EASY);
    EXPECT_EQ(easy.size(), 18u);
    EXPECT_EQ(easy[3], 8);
    EXPECT_EQ(easy.back(), 8);
    int32_t width = 0;
    for (int32_t advance : easy) {
        width += advance;
    }
    EXPECT_EQ(width, 8 * static_cast<int32_t>(std::strlen(TEXT_EASY)));
    // "RETURN : Start and Stop": all single-byte.
    EXPECT_EQ(Advances(TEXT_PAUSE_HELP[0]), std::vector<int32_t>(23, 8));
    // Half-width katakana are one byte, one cell; a lead byte cut off at the end is one cell.
    EXPECT_EQ(Advances("\xB1\xB2\x82\xA0\x82"), (std::vector<int32_t>{8, 8, 16, 8}));
    // No more than the room given.
    EXPECT_EQ(Advances(TEXT_PAUSE_HELP[0], 5), std::vector<int32_t>(5, 8));
    EXPECT_TRUE(Advances("").empty());
}

// Every cell of a text, walked as a front end walks it: "x+width:code" for each character.
std::string Cells(const char* text) {
    std::string out;
    const auto length = static_cast<int32_t>(std::strlen(text));
    for (int32_t offset = 0; offset < length;) {
        const TextCell cell = TextCellAt(text, offset);
        char one[32];
        std::snprintf(one, sizeof one, "%s%d+%d:%X", out.empty() ? "" : " ",
                      static_cast<int>(cell.x), static_cast<int>(cell.width),
                      static_cast<unsigned>(cell.code));
        out += one;
        EXPECT_EQ(cell.width, SINGLE_BYTE_WIDTH * cell.byteCount) << text;
        offset += cell.byteCount;
    }
    return out;
}

TEST(TextGrid, EachCharacterHasItsCellAndCodeFromTheBytesAlone) {
    struct Case {
        const char* what;
        const char* text;
        const char* cells;
    };
    const Case cases[] = {
        {"single bytes", "A1 ", "0+8:41 8+8:31 16+8:20"},
        {"得点, double bytes", "\x93\xBE\x93\x5F", "0+16:93BE 16+16:935F"},
        {"ソ: 0x5C as a second byte is no backslash", "\x83\x5C\\", "0+16:835C 16+8:5C"},
        {"half-width katakana are one byte", "\xB1\xDF", "0+8:B1 8+8:DF"},
        {"Ⅰ and Ⅱ", "\x87\x54\x87\x55", "0+16:8754 16+16:8755"},
        {"～ after a digit", "9\x81\x60", "0+8:39 8+16:8160"},
        {"a lead byte from the upper range", "\xE0\x40", "0+16:E040"},
        {"a lead byte alone at the end", "A\x82", "0+8:41 8+8:82"},
        {"a lead byte with a byte that cannot follow it", "\x82\x20Z", "0+16:8220 16+8:5A"},
        {"no cells in an empty text", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cells(c.text), c.cells) << c.what;
    }
    // The screens' texts: the cells fill the box exactly, 8 pixels a byte.
    for (const char* text : {TEXT_EASY, TEXT_PAUSE_HELP[2], TEXT_CREDIT, TEXT_KEY_HELP}) {
        const auto length = static_cast<int32_t>(std::strlen(text));
        int32_t right = 0;
        for (int32_t offset = 0; offset < length;) {
            const TextCell cell = TextCellAt(text, offset);
            EXPECT_EQ(cell.x, right) << "cells follow each other without a gap";
            right = cell.x + cell.width;
            offset += cell.byteCount;
        }
        EXPECT_EQ(right, TextBoxAt(0, 0, length).right);
    }
}

TEST(TextGrid, ATextsBoxIsEightPixelsAByteAndSixteenHigh) {
    struct Case {
        const char* what;
        int32_t x, y, bytes;
        TextBox box;
    };
    const Case cases[] = {
        // The paused key help: white from x 120 to x 303 inclusive.
        {"RETURN : Start and Stop", 120, 230, 23, {120, 230, 304, 246}},
        // Numbers right-aligned on x 450.
        {"score 0", 442, 130, 1, {442, 130, 450, 146}},
        {"score 12345", 410, 130, 5, {410, 130, 450, 146}},
        {"↑,Space : 回転 (15 bytes)", 120, 270, 15, {120, 270, 240, 286}},
        {"an empty text: no box", 64, 90, 0, {64, 90, 64, 106}},
    };
    for (const Case& c : cases) {
        const TextBox box = TextBoxAt(c.x, c.y, c.bytes);
        EXPECT_EQ(box.left, c.box.left) << c.what;
        EXPECT_EQ(box.top, c.box.top) << c.what;
        EXPECT_EQ(box.right, c.box.right) << c.what;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.what;
    }
    EXPECT_EQ(std::strlen(TEXT_PAUSE_HELP[0]), 23u);
    EXPECT_EQ(std::strlen(TEXT_PAUSE_HELP[2]), 15u);
}

}  // namespace
