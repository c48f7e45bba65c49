/*
 * Turns a cell's code into its tile's corner by arithmetic on the code: the kind picks the row,
 * the colour the column, and `source` stays untouched when no kind matches.
 */
#include "tile_atlas.h"

#include "../playfield/cell.h"

namespace {

constexpr int32_t PIN_ROW_Y = TILE_SIZE;
constexpr int32_t BALLOON_ROW_Y = 9 * TILE_SIZE;

}  // namespace

bool TileForCode(int32_t code, TileSource& source) {
    if (code == CODE_FLASK) {
        source = TileSource{0, 0};
        return true;
    }
    if (code == CODE_POP) {
        source = TileSource{TILE_SIZE, 0};
        return true;
    }
    if (IsRestingPin(code)) {
        // Resting codes count down from -1, so -3 lands in column 2.
        source = TileSource{TILE_SIZE * (-code - 1), PIN_ROW_Y};
        return true;
    }
    if (IsBalloon(code)) {
        // Balloon codes start at -5, the first column.
        source = TileSource{TILE_SIZE * (-code - 5), BALLOON_ROW_Y};
        return true;
    }
    if (IsFlyingPin(code)) {
        // One row per direction, FLY_UP (16) in the third row at y 80.
        const int32_t directionRow = (code & DIRECTION_MASK) / 16;
        // Colours count from 1, hence the minus one.
        source = TileSource{TILE_SIZE * ((code & COLOR_MASK) - 1), TILE_SIZE * (directionRow + 1)};
        return true;
    }
    return false;
}
