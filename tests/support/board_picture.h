// Boards as small ASCII pictures, for writing test boards and for readable failure messages.
//
// A picture is a list of rows, top to bottom, each of eight space-separated tokens, one per column;
// a picture of n rows stands for the bottom n rows of the board (the floor is its last row):
//   .          empty            F  flask        *  pop
//   r g b p    resting pin (red, green, blue, purple)
//   R G B P    balloon of that colour
//   8r 7r 4r 1r 9r 6r 3r   flying pin, direction as on a numeric keypad (8 up, 7 up-left, 4 left,
//                          1 down-left, 9 up-right, 6 right, 3 down-right), then its colour
#pragma once

#include <initializer_list>
#include <string>

#include "playfield/play_state.h"

// Code of one token; aborts the test program on an unknown token.
int CodeFromToken(const std::string& token);
std::string TokenFromCode(int code);

// Writes the picture's codes into the bottom rows of the board and empties the rows above it.
// Only `code` is written; the other fields of the cells are left as they are.
void SetBoard(PlayState& state, std::initializer_list<const char*> rows);

// The bottom `rowCount` rows of the board as a picture, one line per row, tokens padded to width 2.
std::string BoardPicture(const PlayState& state, int rowCount = 12);

// The same layout for a picture written in a test, so the two compare as strings.
std::string NormalizedPicture(std::initializer_list<const char*> rows);
