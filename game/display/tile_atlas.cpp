#include "tile_atlas.h"

#include "../playfield/cell.h"

namespace {

constexpr int32_t TILE = 40;
constexpr int32_t PIN_ROW_Y = 40;
constexpr int32_t BALLOON_ROW_Y = 360;

}  // namespace

bool TileForCode(int32_t code, TileSource& source) {
    if (code == CODE_FLASK) {
        source = TileSource{0, 0};
        return true;
    }
    if (code == CODE_POP) {
        source = TileSource{TILE, 0};
        return true;
    }
    if (IsRestingPin(code)) {
        source = TileSource{TILE * (-code - 1), PIN_ROW_Y};
        return true;
    }
    if (IsBalloon(code)) {
        source = TileSource{TILE * (-code - 5), BALLOON_ROW_Y};
        return true;
    }
    if (IsFlyingPin(code)) {
        // One row per direction, FLY_UP (16) in the third row at y 80.
        const int32_t directionRow = (code & DIRECTION_MASK) / 16;
        source = TileSource{TILE * ((code & COLOR_MASK) - 1), TILE * (directionRow + 1)};
        return true;
    }
    return false;
}
