// The glyph atlas the browser draws its texts from: its file read back, refused when damaged or
// cut short, and texts drawn from it into a 5-6-5 frame, box and glyphs clipped as kerimo2 clips
// them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/glyph_atlas.h"
#include "display/screen_colors.h"
#include "text_colors.h"

namespace {

// A mask from rows of '#' (set) and '.' (clear).
GlyphMask Mask(uint16_t code, int32_t left, int32_t top, const std::vector<std::string>& rows) {
    GlyphMask glyph;
    glyph.code = code;
    glyph.left = left;
    glyph.top = top;
    glyph.height = static_cast<int32_t>(rows.size());
    glyph.width = static_cast<int32_t>(rows[0].size());
    for (const std::string& row : rows) {
        for (char pixel : row) {
            glyph.pixels.push_back(pixel == '#' ? 1 : 0);
        }
    }
    return glyph;
}

// 'A' (0x41): a 3 x 3 mask one pixel in from its cell's left edge, its top row one above the box
// (that row never shows). 0x8140 + 1: a double-byte glyph 18 wide, reaching past its 16-pixel
// cell. 0xB1: a half-width katakana one pixel big at the cell's bottom right.
std::vector<GlyphMask> SmallGlyphs() {
    return {
        Mask(0x41, 1, -1, {"###", "#.#", "##."}),
        Mask(0xB1, 7, 15, {"#"}),
        Mask(0x8141, 0, 2, {"#................#"}),
    };
}

std::vector<uint8_t> SmallAtlasFile() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(EncodeGlyphAtlas(SmallGlyphs(), bytes));
    return bytes;
}

TEST(GlyphAtlas, TheFileIsLaidOutAsItsHeaderSays) {
    const std::vector<uint8_t> bytes = SmallAtlasFile();
    const std::vector<uint8_t> wanted = {
        'K',  'G',  'A',  '1',  3,    0,     // three glyphs
        0x00, 0x00, 0x81, 0x41, 0xB1, 0x41,  // their codes' high bytes, then low bytes
        1,    7,    0,                       // left
        0xFF, 15,   2,                       // top
        3,    1,    18,                      // width
        3,    1,    1,                       // height
        0xF7, 0x00,                          // ###, #.#, ##.: 1111 0111 0(000 0000)
        0x80,                                // #
        0x80, 0x00, 0x40,                    // # then 16 clear then #
    };
    EXPECT_EQ(bytes, wanted);
}

TEST(GlyphAtlas, ReadsBackWhatWasWritten) {
    const std::vector<uint8_t> bytes = SmallAtlasFile();
    GlyphAtlas atlas;
    ASSERT_TRUE(ReadGlyphAtlas(bytes.data(), bytes.size(), atlas));
    ASSERT_EQ(atlas.glyphs.size(), 3u);
    ASSERT_EQ(atlas.glyphOfCode.size(), 65536u);
    EXPECT_EQ(atlas.glyphOfCode[0x8141], 3);
    EXPECT_EQ(atlas.glyphOfCode[0x8140], 0);
    const AtlasGlyph& a = atlas.glyphs[atlas.glyphOfCode[0x41] - 1u];
    EXPECT_EQ(a.left, 1);
    EXPECT_EQ(a.top, -1);
    EXPECT_EQ(a.width, 3);
    EXPECT_EQ(a.height, 3);
}

TEST(GlyphAtlas, ADamagedOrCutFileIsRefusedAndLeavesNoAtlas) {
    const std::vector<uint8_t> good = SmallAtlasFile();
    struct Case {
        const char* what;
        size_t at;  // the byte changed
        uint8_t value;
    };
    const Case cases[] = {
        {"another magic", 3, '2'},
        {"a glyph more than there are", 4, 4},
        {"a glyph fewer than there are", 4, 2},
        {"a glyph of no width", 18, 0},
        {"a glyph of no height", 22, 0},
        {"codes not rising (0xB1 after 0xB1)", 9, 0xB1},
        {"codes not rising (0x8141 first)", 6, 0x81},
        {"a mask longer than the file", 20, 200},
        {"masks shorter than the file", 21, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        bytes[c.at] = c.value;
        GlyphAtlas atlas;
        ASSERT_TRUE(ReadGlyphAtlas(good.data(), good.size(), atlas));
        EXPECT_FALSE(ReadGlyphAtlas(bytes.data(), bytes.size(), atlas)) << c.what;
        EXPECT_TRUE(atlas.glyphs.empty() && atlas.glyphOfCode.empty()) << c.what;
    }
    for (size_t size = 0; size < good.size(); ++size) {
        GlyphAtlas atlas;
        EXPECT_FALSE(ReadGlyphAtlas(good.data(), size, atlas)) << "cut to " << size << " bytes";
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    GlyphAtlas atlas;
    EXPECT_FALSE(ReadGlyphAtlas(longer.data(), longer.size(), atlas)) << "a byte after the end";
    EXPECT_FALSE(ReadGlyphAtlas(nullptr, 0, atlas));
    const uint8_t empty[] = {'K', 'G', 'A', '1', 0, 0};
    EXPECT_TRUE(ReadGlyphAtlas(empty, sizeof empty, atlas)) << "no glyphs at all is an atlas";
}

TEST(GlyphAtlas, OnlyWellFormedGlyphsAreWritten) {
    struct Case {
        const char* what;
        GlyphMask glyph;
    };
    GlyphMask tooWide = Mask(0x42, 0, 0, {"#"});
    tooWide.width = 256;
    tooWide.pixels.assign(256, 1);
    GlyphMask fewPixels = Mask(0x42, 0, 0, {"##"});
    fewPixels.pixels.pop_back();
    GlyphMask notABit = Mask(0x42, 0, 0, {"#"});
    notABit.pixels[0] = 2;
    const Case cases[] = {
        {"256 wide", tooWide},
        {"fewer pixels than its size", fewPixels},
        {"a pixel neither 0 nor 1", notABit},
        {"left beyond a byte", Mask(0x42, 128, 0, {"#"})},
        {"top beyond a byte", Mask(0x42, 0, -129, {"#"})},
        {"a code already written", Mask(0xB1, 0, 0, {"#"})},
    };
    for (const Case& c : cases) {
        std::vector<GlyphMask> glyphs = {Mask(0xB1, 0, 0, {"#"}), c.glyph};
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(EncodeGlyphAtlas(glyphs, bytes)) << c.what;
        EXPECT_TRUE(bytes.empty()) << c.what;
    }
}

// A small frame, '-' where the backdrop stays, '.' background, '#' text.
class AtlasDrawing : public ::testing::Test {
  protected:
    static constexpr int32_t WIDTH = 28;
    static constexpr int32_t HEIGHT = 18;
    static constexpr uint16_t BACKDROP = 0x1234;

    void SetUp() override {
        const std::vector<uint8_t> bytes = SmallAtlasFile();
        ASSERT_TRUE(ReadGlyphAtlas(bytes.data(), bytes.size(), atlas_));
        frame_.assign(WIDTH * HEIGHT, BACKDROP);
    }

    std::vector<std::string> Draw(int32_t x, int32_t y, const char* text) {
        DrawAtlasText(atlas_, frame_.data(), WIDTH, HEIGHT, x, y, text, INK_RED, INK_BLUE);
        std::vector<std::string> rows;
        for (int32_t row = 0; row < HEIGHT; ++row) {
            std::string line;
            for (int32_t column = 0; column < WIDTH; ++column) {
                const uint16_t pixel = frame_[static_cast<size_t>(row * WIDTH + column)];
                line += pixel == BACKDROP                       ? '-'
                        : pixel == Rgb565FromColorRef(INK_BLUE) ? '.'
                        : pixel == Rgb565FromColorRef(INK_RED)  ? '#'
                                                                : '?';
            }
            rows.push_back(line);
        }
        return rows;
    }

    GlyphAtlas atlas_;
    std::vector<uint16_t> frame_;
};

std::vector<std::string> Rows(std::initializer_list<std::string> top, size_t height,
                              const std::string& fill) {
    std::vector<std::string> rows(top);
    while (rows.size() < height) {
        rows.push_back(fill);
    }
    return rows;
}

TEST_F(AtlasDrawing, GlyphsStandOnTheirCellsClippedByTheBox) {
    // "A", a double-byte glyph reaching past its cell, then half-width katakana: 4 bytes, 32 wide;
    // at x 2 the box runs past the frame's right edge, and the katakana's pixel with it.
    std::vector<std::string> wanted =
        Rows({std::string(WIDTH, '-'),
              "--.#.#......................",  // A's top row is cut
              "--.##.......................", "--........#................#"},  // into cell 3
             HEIGHT - 1, "--" + std::string(26, '.'));
    wanted.push_back(std::string(WIDTH, '-'));
    EXPECT_EQ(Draw(2, 1, "A\x81\x41\xB1"), wanted);
}

TEST_F(AtlasDrawing, OffTheFrameOnlyWhatShowsIsDrawn) {
    struct Case {
        const char* what;
        int32_t x, y;
        const char* text;
        std::vector<std::string> shown;  // the frame's top rows; the backdrop below them
    };
    const std::string box16 = "---" + std::string(16, '.') + std::string(9, '-');
    const std::string left = std::string(15, '.') + std::string(13, '-');
    const Case cases[] = {
        {"past the left edge", -1, 0, "AA",
         Rows({"#.#.....#.#...." + std::string(13, '-'), "##......##....." + std::string(13, '-')},
              16, left)},
        {"past the top edge", 3, -1, "AA",
         Rows({"---.##......##....." + std::string(9, '-')}, 15, box16)},
        {"past the bottom and right edges", 20, 16, "\xB1", Rows({}, 16, std::string(WIDTH, '-'))},
        {"wholly off", -16, 3, "AA", {}},
        {"an empty text draws nothing", 0, 0, "", {}},
    };
    for (const Case& c : cases) {
        frame_.assign(WIDTH * HEIGHT, BACKDROP);
        std::vector<std::string> wanted = c.shown;
        wanted.resize(HEIGHT, std::string(WIDTH, '-'));
        if (c.y == 16) {
            wanted[16] = wanted[17] = std::string(20, '-') + "........";
        }
        EXPECT_EQ(Draw(c.x, c.y, c.text), wanted) << c.what;
    }
}

TEST_F(AtlasDrawing, ACodeWithoutAGlyphLeavesItsCellBlank) {
    // A space (its cell left of the frame), a code not in the atlas (0x8241), a lead byte alone
    // at the end (0x81: not the 0x8141 glyph): the box alone, 8 pixels a byte.
    std::vector<std::string> wanted = Rows({}, 16, std::string(24, '.') + "----");
    wanted.resize(HEIGHT, std::string(WIDTH, '-'));
    EXPECT_EQ(Draw(-8, 0, " \x82\x41\x81"), wanted);
}

}  // namespace
