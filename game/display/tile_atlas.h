// Where each piece's 40x40 tile stands on the sprite sheet (4 columns by colour, 10 rows by kind).
#pragma once

#include <cstdint>

struct TileSource {
    int32_t x;
    int32_t y;
};

// The top-left corner of the code's tile; false for a code that has no tile (it draws nothing).
bool TileForCode(int32_t code, TileSource& source);
