// One cell of the play field and the meaning of the code it holds.
#pragma once

#include <cstdint>

struct Cell {
    int32_t code = 0;       // what the cell holds: see the code space below
    int32_t flown = 0;      // rows risen so far by a pin flying straight up (0 to 3)
    int32_t moved = 0;      // skip mark: the next reaction-pass visit only clears it
    int32_t triggered = 0;  // a balloon that has been struck bursts at its next unskipped visit
    int32_t launched = 0;   // a pin set flying that has not yet made its first step
    int32_t x = 0;          // screen position of the tile's top-left corner
    int32_t y = 0;
};

// Empties a cell. The skip mark and the screen position stay: contents move, cells never do.
inline void Clear(Cell& cell) {
    cell.code = 0;
    cell.flown = 0;
    cell.triggered = 0;
    cell.launched = 0;
}

// The code space: 0 empty, 1 flask, 2 pop, -1..-4 resting pins, -5..-8 balloons of colours 1..4,
// and direction + colour for a flying pin.
constexpr int32_t CODE_EMPTY = 0;
constexpr int32_t CODE_FLASK = 1;
constexpr int32_t CODE_POP = 2;

constexpr int32_t COLOR_RED = 1;
constexpr int32_t COLOR_GREEN = 2;
constexpr int32_t COLOR_BLUE = 3;
constexpr int32_t COLOR_PURPLE = 4;

// Flight directions: each names the neighbour a flying pin tries to enter at its next step.
constexpr int32_t FLY_UP = 16;
constexpr int32_t FLY_UP_LEFT = 32;
constexpr int32_t FLY_LEFT = 48;
constexpr int32_t FLY_DOWN_LEFT = 64;
constexpr int32_t FLY_UP_RIGHT = 80;
constexpr int32_t FLY_RIGHT = 96;
constexpr int32_t FLY_DOWN_RIGHT = 112;

constexpr int32_t DIRECTION_MASK = 240;
constexpr int32_t COLOR_MASK = 15;

inline constexpr bool IsRestingPin(int32_t code) {
    return code >= -4 && code <= -1;
}
inline constexpr bool IsBalloon(int32_t code) {
    return code >= -8 && code <= -5;
}
inline constexpr bool IsFlyingPin(int32_t code) {
    const int32_t direction = code & DIRECTION_MASK;
    const int32_t color = code & COLOR_MASK;
    return code > 0 && direction >= FLY_UP && direction <= FLY_DOWN_RIGHT && color >= 1 &&
           color <= 4 && code == direction + color;
}
// True for every value the play field can hold.
inline constexpr bool IsValidCode(int32_t code) {
    return code == CODE_EMPTY || code == CODE_FLASK || code == CODE_POP || IsRestingPin(code) ||
           IsBalloon(code) || IsFlyingPin(code);
}

// The balloon a resting pin pops: -1 pairs with -5, ... -4 with -8.
inline constexpr int32_t PartnerOfRestingPin(int32_t pinCode) {
    return pinCode ^ 4;
}
// The balloon a flying pin of the given colour pops.
inline constexpr int32_t PartnerOfColor(int32_t color) {
    return -4 - color;
}
