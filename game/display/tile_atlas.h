// Where each piece's tile (TILE_SIZE square) stands on the sprite sheet: 4 columns by colour,
// 10 rows by kind.
#pragma once

#include <cstdint>

#include "../playfield/board.h"

constexpr int32_t SPRITE_SHEET_WIDTH = 4 * TILE_SIZE;
constexpr int32_t SPRITE_SHEET_HEIGHT = 10 * TILE_SIZE;

struct TileSource {
    int32_t x;
    int32_t y;
};

// The top-left corner of the code's tile; false for a code that has no tile (it draws nothing).
bool TileForCode(int32_t code, TileSource& source);
