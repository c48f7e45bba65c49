// Where each piece's tile stands on the sprite sheet, and the codes that have no tile.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/tile_atlas.h"

namespace {

std::string TileText(int32_t code) {
    TileSource source{-1, -1};
    if (!TileForCode(code, source)) {
        return "none";
    }
    return "(" + std::to_string(source.x) + "," + std::to_string(source.y) + ")";
}

TEST(TileAtlas, EveryPieceHasItsTile) {
    struct Case {
        int32_t code;
        int32_t x, y;
    };
    const Case cases[] = {
        {1, 0, 0},   // flask
        {2, 40, 0},  // pop
        // Resting pins, red, green, blue, purple.
        {-1, 0, 40},
        {-2, 40, 40},
        {-3, 80, 40},
        {-4, 120, 40},
        // Balloons.
        {-5, 0, 360},
        {-6, 40, 360},
        {-7, 80, 360},
        {-8, 120, 360},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileText(c.code), "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")")
            << "code " << c.code;
    }

    // Flying pins: one sheet row per direction from y 80, one column per colour.
    struct Direction {
        int32_t value;
        int32_t y;
    };
    const Direction directions[] = {
        {16, 80},    // up
        {32, 120},   // up-left
        {48, 160},   // left
        {64, 200},   // down-left
        {80, 240},   // up-right
        {96, 280},   // right
        {112, 320},  // down-right
    };
    for (const Direction& direction : directions) {
        for (int32_t color = 1; color <= 4; ++color) {
            const int32_t code = direction.value + color;
            EXPECT_EQ(TileText(code), "(" + std::to_string(40 * (color - 1)) + "," +
                                          std::to_string(direction.y) + ")")
                << "code " << code;
        }
    }
}

TEST(TileAtlas, CodesWithoutATileDrawNothing) {
    std::vector<int32_t> codes = {0,   3,   16,  32,   48,   64,        80,       96,
                                  112, 117, 118, 127,  128,  240,       241,      -9,
                                  -10, -16, -17, -240, 1000, INT32_MAX, INT32_MIN};
    for (int32_t code = 3; code <= 16; ++code) {
        codes.push_back(code);
    }
    for (int32_t code = 21; code <= 32; ++code) {
        codes.push_back(code);  // the whole gap after the first row of flying pins
    }
    // The other gaps between the flying rows, and a fifth "colour" in each.
    for (int32_t direction = 32; direction <= 112; direction += 16) {
        codes.push_back(direction);
        codes.push_back(direction + 5);
        codes.push_back(direction + 15);
    }
    for (int32_t code : codes) {
        EXPECT_EQ(TileText(code), "none") << "code " << code;
    }
}

}  // namespace
