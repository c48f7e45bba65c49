// The browser's texts against kerimo2's: every text the screens show, and every character of the
// glyph atlas, drawn once by kerimo2's own text code (a TextSurface blitted on a 5-6-5 surface, as
// its DrawText does) and once from the atlas the build made (DrawAtlasText), then compared pixel
// for pixel, partly off the screen too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cp932_bytes.h"
#include "display/glyph_atlas.h"
#include "display/text_grid.h"
#include "scenes/screen_texts.h"
#include "sdl/display/logic/text_layout.h"
#include "sdl/display/text_sdl.h"
#include "text_colors.h"

namespace {

constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 480;

struct Placed {
    std::string text;  // code page 932
    int32_t x;
    int32_t y;
    uint32_t textColor;
    uint32_t backgroundColor;
};

std::string Cp932(const char* utf8) {
    std::string cp932;
    EXPECT_TRUE(Utf8ToCp932(utf8, cp932)) << utf8;
    return cp932;
}

class AtlasText : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // kerimo2 opens the font from its data folder first: here the folder of the font the
        // build rendered the atlas from.
        std::string font = KERIMO_TEXT_FONT;
        OpenTexts(font.substr(0, font.rfind('/') + 1));
        std::ifstream file(KERIMO_GLYPH_ATLAS_FILE, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        atlasRead = ReadGlyphAtlas(bytes.data(), bytes.size(), atlas);
        screen = NewScreenSurface(WIDTH, HEIGHT);
    }
    static void TearDownTestSuite() {
        SDL_FreeSurface(screen);
        CloseTexts();
    }

    void SetUp() override {
        ASSERT_TRUE(atlasRead) << KERIMO_GLYPH_ATLAS_FILE;
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(TextSurface("A", INK_BLACK, INK_WHITE), nullptr);
    }

    // A frame that is not one colour, so that a pixel left out or put outside the box shows.
    static uint16_t Backdrop(int32_t x, int32_t y) {
        return static_cast<uint16_t>((x * 7 + y * 13) * 0x0421);
    }

    // Draws the text both ways on the backdrop; the number of pixels that differ, with the first
    // one described in `where`.
    static int32_t DifferingPixels(const Placed& placed, std::string& where) {
        std::vector<uint16_t> frame(static_cast<size_t>(WIDTH * HEIGHT));
        SDL_LockSurface(screen);
        for (int32_t y = 0; y < HEIGHT; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(screen->pixels) +
                                                    y * screen->pitch);
            for (int32_t x = 0; x < WIDTH; ++x) {
                row[x] = Backdrop(x, y);
                frame[static_cast<size_t>(y * WIDTH + x)] = Backdrop(x, y);
            }
        }
        SDL_UnlockSurface(screen);
        // kerimo2's DrawText.
        SDL_Surface* box =
            TextSurface(placed.text.c_str(), placed.textColor, placed.backgroundColor);
        if (box != nullptr) {
            SDL_Rect at = {placed.x, placed.y, box->w, box->h};
            SDL_BlitSurface(box, nullptr, screen, &at);
        }
        DrawAtlasText(atlas, frame.data(), WIDTH, HEIGHT, placed.x, placed.y, placed.text.c_str(),
                      placed.textColor, placed.backgroundColor);
        int32_t differing = 0;
        SDL_LockSurface(screen);
        for (int32_t y = 0; y < HEIGHT; ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(
                static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch);
            for (int32_t x = 0; x < WIDTH; ++x) {
                const uint16_t drawn = frame[static_cast<size_t>(y * WIDTH + x)];
                if (row[x] != drawn && differing++ == 0) {
                    char text[96];
                    std::snprintf(text, sizeof text, "(%d, %d): kerimo2 %04X, atlas %04X",
                                  static_cast<int>(x), static_cast<int>(y), row[x], drawn);
                    where = text;
                }
            }
        }
        SDL_UnlockSurface(screen);
        return differing;
    }

    static void ExpectSame(const std::vector<Placed>& texts) {
        int32_t failed = 0;
        for (const Placed& placed : texts) {
            std::string where;
            const int32_t differing = DifferingPixels(placed, where);
            if (differing != 0 && ++failed <= 10) {
                ADD_FAILURE() << differing << " pixels differ, first at " << where << ": text \""
                              << ReadableText(placed.text.c_str()) << "\" at (" << placed.x << ", "
                              << placed.y << ")";
            }
        }
        EXPECT_EQ(failed, 0) << "of " << texts.size() << " texts";
    }

    static GlyphAtlas atlas;
    static bool atlasRead;
    static SDL_Surface* screen;
};

GlyphAtlas AtlasText::atlas;
bool AtlasText::atlasRead = false;
SDL_Surface* AtlasText::screen = nullptr;

TEST_F(AtlasText, TheScreensTextsMatchKerimo2sPixelForPixel) {
    std::vector<Placed> texts = {
        {TEXT_KEY_HELP, 240, 460, INK_BLACK, INK_BLUE},
        {TEXT_CREDIT, 460, 220, INK_BLACK, INK_BLUE},
        {TEXT_EASY, 200, 280, INK_RED, INK_BLUE},
        {TEXT_NORMAL, 200, 320, INK_BLACK, INK_BLUE},
        {TEXT_HARD, 200, 360, INK_WHITE, INK_BLUE},
        {TEXT_NEXT, 370, 20, INK_BLACK, INK_WHITE},
        {TEXT_SCORE, 370, 100, INK_BLACK, INK_WHITE},
        {TEXT_POPPED, 370, 200, INK_BLACK, INK_WHITE},
        {TEXT_WATCH_PAUSED, 370, 300, INK_RED, INK_WHITE},
        {TEXT_WATCH_OVER, 370, 300, INK_RED, INK_WHITE},
        {TEXT_DEMO, 370, 300, INK_RED, INK_WHITE},
        {TEXT_CAPTION, 8, 8, INK_WHITE, INK_BLACK},
        {TEXT_DISPLAY_SETUP_FAILED, 0, 100, INK_WHITE, INK_BLACK},
        {TEXT_RESOURCE_NOT_LOADED, 0, 120, INK_WHITE, INK_BLACK},
        {TEXT_PICTURE_NOT_LOADED, 0, 140, INK_WHITE, INK_BLACK},
        {TEXT_NO_DEVICE_CONTEXT, 0, 160, INK_WHITE, INK_BLACK},
    };
    for (int line = 0; line < 5; ++line) {
        texts.push_back({TEXT_PAUSE_HELP[line], 120, 230 + 20 * line, INK_BLACK, INK_WHITE});
        texts.push_back({TEXT_WATCH_SPEEDS[line], 370, 300, INK_RED, INK_WHITE});
    }
    // Numbers right-aligned on x 450, as the play screen draws them.
    for (const char* number : {"0", "7", "12345", "99999999", "2147483647"}) {
        const auto length = static_cast<int32_t>(std::strlen(number));
        texts.push_back({number, 450 - 8 * length, 130, INK_BLACK, INK_WHITE});
    }
    // Ranking rows: names (Japanese ones with kana, kanji, Ⅰ, Ⅱ and ～ too), dates, numbers.
    const std::vector<std::string> names = {Cp932("ケリモⅡ名人～Ⅰ"), Cp932("ｹﾘﾓ ﾁｬﾝ"),
                                            Cp932("あいうえお漢字"), "PLAYER",
                                            Cp932("ソ表能～十"),     "A\x82"};
    for (size_t i = 0; i < names.size(); ++i) {
        const int32_t y = 90 + 40 * static_cast<int32_t>(i);
        const uint32_t ink = i == 2 ? INK_RED : INK_WHITE;
        texts.push_back({names[i], 64, y, ink, INK_BLACK});
        texts.push_back({"Thu Dec 17 04:05:09 2026", 198, y, ink, INK_BLACK});
        texts.push_back({"1234567", 480, y, ink, INK_BLACK});
        texts.push_back({"999", 577, y, ink, INK_BLACK});
    }
    // The same texts partly off each edge of the screen and wholly off it.
    const size_t onScreen = texts.size();
    const int32_t shifts[][2] = {{-3, -5}, {-70, 7}, {600, 470}, {630, 3}, {5, 475}, {-900, 10}};
    for (size_t i = 0; i < onScreen; i += 3) {
        for (const auto& shift : shifts) {
            Placed moved = texts[i];
            moved.x = shift[0] < 0 ? shift[0] : shift[0] - 8 * static_cast<int32_t>(i % 5);
            moved.y = shift[1];
            texts.push_back(moved);
        }
    }
    ExpectSame(texts);
}

TEST_F(AtlasText, EveryCharacterMatchesKerimo2sPixelForPixel) {
    // Every code a text can hold, 24 to a text, the texts moving over the screen and its edges.
    std::vector<Placed> texts;
    std::string text;
    const int32_t places[][2] = {{100, 100}, {-7, 200}, {500, 471}, {3, -9}, {455, 0}, {2, 466}};
    int32_t characters = 0;
    for (uint32_t code = 1; code <= 0xFFFF; ++code) {
        const auto lead = static_cast<unsigned char>(code >> 8);
        const auto last = static_cast<unsigned char>(code & 0xFF);
        if (last == 0 || (lead != 0 && !IsCp932LeadByte(lead)) ||
            (lead == 0 && IsCp932LeadByte(last))) {
            continue;
        }
        if (lead != 0) {
            text.push_back(static_cast<char>(lead));
        }
        text.push_back(static_cast<char>(last));
        if (++characters % 24 == 0) {
            const auto& place = places[texts.size() % 6];
            texts.push_back({text, place[0], place[1], INK_BLACK + code, INK_WHITE - code});
            text.clear();
        }
    }
    texts.push_back({text, 320, 240, INK_RED, INK_BLUE});
    ExpectSame(texts);
}

}  // namespace
