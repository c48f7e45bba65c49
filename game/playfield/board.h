// The board's geometry: 8 columns by 12 rows, stored column by column. Row 0 is a hidden row above
// the field; rows 1 to 11 are drawn; row 11 is the floor.
#pragma once

#include <cstdint>

constexpr int32_t BOARD_COLUMNS = 8;
constexpr int32_t BOARD_ROWS = 12;
constexpr int32_t BOARD_CELLS = BOARD_COLUMNS * BOARD_ROWS;
constexpr int32_t LAST_COLUMN = BOARD_COLUMNS - 1;
constexpr int32_t FLOOR_ROW = BOARD_ROWS - 1;

// Where the field's tiles stand on the 640x480 screen. Every tile, on the screen and on the sprite
// sheet, is TILE_SIZE pixels square.
constexpr int32_t FIELD_LEFT = 20;
constexpr int32_t FIELD_TOP = 20;
constexpr int32_t TILE_SIZE = 40;

// The coming trio is shown right of the field.
constexpr int32_t NEXT_LEFT = 370;
constexpr int32_t NEXT_TOP = 40;

// New trios appear in (3,1), (4,1), (5,1); a piece in any of them at a spawn ends the game.
constexpr int32_t SPAWN_COLUMN = 3;
constexpr int32_t SPAWN_ROW = 1;

inline constexpr int32_t CellIndex(int32_t column, int32_t row) {
    return column * BOARD_ROWS + row;
}

// A board position as (column, row).
struct Position {
    int32_t column = 0;
    int32_t row = 0;
};

inline constexpr bool operator==(Position a, Position b) {
    return a.column == b.column && a.row == b.row;
}
