// The page's pictures: read from their BMP files into 5-6-5 as SDL converts them, and composed
// with SDL's clipping and the sprite sheet's black transparent.
#include "web/display/logic/screen_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "display/screen_colors.h"
#include "display/tile_atlas.h"

namespace {

void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

struct Bgr {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
};

// A BMP file as a painting program writes one: 8 bits with a palette of `palette.size()` entries
// or 24 bits, each row padded to four bytes, rows bottom-up unless `topDown`. `rows` holds the
// palette indexes (8 bits) or the indexes into `palette` of each pixel's colour (24 bits), top row
// first.
std::vector<uint8_t> MakeBmp(int width, const std::vector<std::vector<uint8_t>>& rows,
                             const std::vector<Bgr>& palette, int depth, bool topDown) {
    const int height = static_cast<int>(rows.size());
    const size_t rowBytes =
        (static_cast<size_t>(width) * static_cast<size_t>(depth / 8) + 3) / 4 * 4;
    const size_t paletteBytes = depth == 8 ? palette.size() * 4 : 0;
    const size_t pixelOffset = 14 + 40 + paletteBytes;
    std::vector<uint8_t> bytes(pixelOffset + rowBytes * static_cast<size_t>(height), 0xEE);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    Put32(bytes, 6, 0);
    Put32(bytes, 10, static_cast<uint32_t>(pixelOffset));
    Put32(bytes, 14, 40);
    Put32(bytes, 18, static_cast<uint32_t>(width));
    Put32(bytes, 22, static_cast<uint32_t>(topDown ? -height : height));
    Put16(bytes, 26, 1);
    Put16(bytes, 28, static_cast<uint32_t>(depth));
    Put32(bytes, 30, 0);
    Put32(bytes, 34, 0);
    Put32(bytes, 38, 2835);
    Put32(bytes, 42, 2835);
    Put32(bytes, 46, depth == 8 ? static_cast<uint32_t>(palette.size()) : 0);
    Put32(bytes, 50, 0);
    if (depth == 8) {
        for (size_t i = 0; i < palette.size(); ++i) {
            bytes[54 + i * 4] = palette[i].blue;
            bytes[54 + i * 4 + 1] = palette[i].green;
            bytes[54 + i * 4 + 2] = palette[i].red;
            bytes[54 + i * 4 + 3] = 0;
        }
    }
    for (int row = 0; row < height; ++row) {
        const int fileRow = topDown ? row : height - 1 - row;
        uint8_t* to = bytes.data() + pixelOffset + static_cast<size_t>(fileRow) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const uint8_t index = rows[static_cast<size_t>(row)][static_cast<size_t>(x)];
            if (depth == 8) {
                to[x] = index;
            } else {
                to[x * 3] = palette[index].blue;
                to[x * 3 + 1] = palette[index].green;
                to[x * 3 + 2] = palette[index].red;
            }
        }
    }
    return bytes;
}

uint16_t Stored(const Bgr& color) {
    return Rgb565FromColorRef(static_cast<uint32_t>(color.red) |
                              static_cast<uint32_t>(color.green) << 8 |
                              static_cast<uint32_t>(color.blue) << 16);
}

// Colours whose low bits the 5-6-5 mode drops, so that a rounding conversion would differ.
const std::vector<Bgr> PALETTE = {
    {0, 0, 0}, {0x07, 0x83, 0xFF}, {0xFC, 0x03, 0x7C}, {0x3F, 0xFF, 0x08}, {0x10, 0x20, 0x30}};
// Three pixels a row: its rows need a byte of padding at 8 bits and three at 24.
const std::vector<std::vector<uint8_t>> ROWS = {{1, 2, 3}, {4, 0, 1}};

TEST(BmpPicture, PixelsComeInTheirPlacesWithTheirColoursStoredAs565) {
    struct Case {
        int depth;
        bool topDown;
    };
    for (const Case& c : {Case{8, false}, Case{8, true}, Case{24, false}, Case{24, true}}) {
        const std::vector<uint8_t> file = MakeBmp(3, ROWS, PALETTE, c.depth, c.topDown);
        ScreenPicture picture;
        ASSERT_EQ(ReadBmp565(file.data(), file.size(), picture), BmpRead::OK) << c.depth;
        ASSERT_EQ(picture.width, 3);
        ASSERT_EQ(picture.height, 2);
        for (size_t row = 0; row < ROWS.size(); ++row) {
            for (size_t x = 0; x < 3; ++x) {
                EXPECT_EQ(picture.pixels[row * 3 + x], Stored(PALETTE[ROWS[row][x]]))
                    << "depth " << c.depth << (c.topDown ? " top-down" : " bottom-up") << " at "
                    << x << "," << row;
            }
        }
    }
    // The stored colour keeps each channel's top bits: 0xFF8307 is 31, 32, 0.
    EXPECT_EQ(Stored(PALETTE[1]), (31 << 11) | (32 << 5) | 0);
}

TEST(BmpPicture, AFileThatIsNoPictureOfTheGameIsRefusedAndChangesNothing) {
    const std::vector<uint8_t> good = MakeBmp(3, ROWS, PALETTE, 8, false);
    std::vector<uint8_t> notBmp = good;
    notBmp[0] = 'X';
    std::vector<uint8_t> compressed = good;
    Put32(compressed, 30, 1);  // run-length encoded
    std::vector<uint8_t> deeper = good;
    Put16(deeper, 28, 32);
    const std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    const std::vector<uint8_t> noPalette(good.begin(), good.begin() + 60);
    struct Case {
        const char* what;
        const std::vector<uint8_t>* bytes;
        BmpRead expected;
    };
    const Case cases[] = {
        {"no BMP header", &notBmp, BmpRead::NOT_BMP},
        {"compressed", &compressed, BmpRead::UNSUPPORTED},
        {"32 bits", &deeper, BmpRead::UNSUPPORTED},
        {"last row cut", &cut, BmpRead::TRUNCATED},
        {"palette cut", &noPalette, BmpRead::TRUNCATED},
    };
    for (const Case& c : cases) {
        ScreenPicture picture;
        SizePicture(picture, 1, 1);
        picture.pixels[0] = 0x1234;
        EXPECT_EQ(ReadBmp565(c.bytes->data(), c.bytes->size(), picture), c.expected) << c.what;
        EXPECT_EQ(picture.width, 1) << c.what;
        EXPECT_EQ(picture.pixels[0], 0x1234) << c.what;
    }
}

// The picture as a string of letters, one a pixel ('.' for 0), rows split by '|'.
std::string Drawn(const ScreenPicture& picture) {
    std::string text;
    for (int32_t y = 0; y < picture.height; ++y) {
        if (y > 0) {
            text += '|';
        }
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint16_t value = picture.pixels[static_cast<size_t>(y * picture.width + x)];
            text += value == 0 ? '.' : static_cast<char>('a' + value - 1);
        }
    }
    return text;
}

TEST(ComposedFrame, BlitsAreClippedAtEveryEdgeAsSdlClipsThem) {
    // A 3x2 sprite "abc|d.f" (the '.' black) on a 4x3 frame of 'z'.
    ScreenPicture sprite;
    SizePicture(sprite, 3, 2);
    sprite.pixels = {1, 2, 3, 4, 0, 6};
    struct Case {
        int32_t sourceX, sourceY, width, height, x, y;
        bool transparent;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, 3, 2, 0, 0, false, "abcz|d.fz|zzzz"},   {0, 0, 3, 2, 0, 0, true, "abcz|dzfz|zzzz"},
        {0, 0, 3, 2, -1, -1, true, "zfzz|zzzz|zzzz"},   // up and left of the frame
        {0, 0, 3, 2, 2, 2, false, "zzzz|zzzz|zzab"},    // past its right and bottom
        {1, 1, 5, 5, 0, 0, false, ".fzz|zzzz|zzzz"},    // more than the sprite has
        {-1, -1, 2, 2, 1, 1, false, "zzzz|zzzz|zzaz"},  // from before the sprite's corner
        {0, 0, 3, 2, 4, 0, false, "zzzz|zzzz|zzzz"},    // wholly outside
        {0, 0, 3, 2, -3, 0, false, "zzzz|zzzz|zzzz"},
    };
    for (const Case& c : cases) {
        ScreenPicture frame;
        SizePicture(frame, 4, 3);
        frame.pixels.assign(12, 'z' - 'a' + 1);
        BlitPicture(sprite, c.sourceX, c.sourceY, c.width, c.height, frame, c.x, c.y,
                    c.transparent);
        EXPECT_EQ(Drawn(frame), c.expected) << c.sourceX << "," << c.sourceY << " " << c.width
                                            << "x" << c.height << " at " << c.x << "," << c.y;
    }
}

TEST(ComposedFrame, FilledRectanglesAreClippedToTheFrame) {
    struct Case {
        int32_t x, y, width, height;
        const char* expected;
    };
    const Case cases[] = {
        {1, 1, 2, 1, "...|.bb"},  {-5, -5, 7, 6, "bb.|..."}, {2, 0, 9, 9, "..b|..b"},
        {0, 0, -2, 2, "...|..."}, {3, 0, 1, 1, "...|..."},
    };
    for (const Case& c : cases) {
        ScreenPicture frame;
        SizePicture(frame, 3, 2);
        FillPicture(frame, c.x, c.y, c.width, c.height, 2);
        EXPECT_EQ(Drawn(frame), c.expected)
            << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
}

// The game's own sprite sheet, where the build has made it: read whole at the size the tiles need.
TEST(BmpPicture, TheGamesSpriteSheetReadsAtItsSize) {
    const std::string path = std::string(KERIMO_ASSET_DIR) + "/fhsprite.bmp";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        GTEST_SKIP() << "no built pictures here: " << path;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    ScreenPicture picture;
    ASSERT_EQ(ReadBmp565(bytes.data(), bytes.size(), picture), BmpRead::OK);
    EXPECT_EQ(picture.width, SPRITE_SHEET_WIDTH);
    EXPECT_EQ(picture.height, SPRITE_SHEET_HEIGHT);
}

}  // namespace
