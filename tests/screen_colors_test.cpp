#include "display/screen_colors.h"

#include <gtest/gtest.h>

namespace {

struct ColorCase {
    uint32_t colorRef;  // 0x00BBGGRR
    uint16_t stored;    // 5-6-5
    uint32_t shown;     // 0x00RRGGBB
};

TEST(ScreenColors, GameColoursAreStoredAndShownAsTheSixteenBitModeDoes) {
    const ColorCase cases[] = {
        {0x000000, 0x0000, 0x000000},  // black
        {0xFFFFFF, 0xFFFF, 0xFFFFFF},  // white
        {0x0000FF, 0xF800, 0xFF0000},  // red: the low byte of a colour is its red
        {0x00FF00, 0x07E0, 0x00FF00},  // green
        {0xFF0000, 0x001F, 0x0000FF},  // blue
        {0x808080, 0x8410, 0x848284},  // grey: the lost low bits come back as copies of the top
        {0x070307, 0x0000, 0x000000},  // below one step of every channel
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.colorRef);
        EXPECT_EQ(Rgb565FromColorRef(c.colorRef), c.stored);
        EXPECT_EQ(Rgb888From565(c.stored), c.shown);
    }
}

// What the screen shows of a stored colour is stored again unchanged: a frame read back from any
// front end's screen gives the game's own pixels.
TEST(ScreenColors, EveryShownColourIsStoredAsItself) {
    for (uint32_t value = 0; value < 65536; ++value) {
        const uint32_t shown = Rgb888From565(static_cast<uint16_t>(value));
        const uint32_t asColorRef = (shown >> 16 & 0xFF) | (shown & 0xFF00) | (shown & 0xFF) << 16;
        ASSERT_EQ(Rgb565FromColorRef(asColorRef), value);
    }
}

}  // namespace
