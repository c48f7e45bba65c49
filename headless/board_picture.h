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

#include <cstdint>
#include <initializer_list>
#include <ostream>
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

// The whole board (12 rows) whose bottom rows are these, with the rows above them empty.
std::string WholePicture(std::initializer_list<const char*> bottomRows);

// The token of the cell at (column, row).
std::string TokenAt(const PlayState& state, int column, int row);

// Writes one token into the cell at (column, row); only `code` is written.
void SetCell(PlayState& state, int column, int row, const char* token);

// A piece given by its cell, for boards that read better cell by cell than as a whole picture.
struct Placed {
    int column;
    int row;
    const char* token;
};
// Writes the pieces' codes into their cells; the other cells are left as they are.
void PlacePieces(PlayState& state, std::initializer_list<Placed> pieces);
// The whole board (12 rows) holding only these pieces.
std::string PictureOf(std::initializer_list<Placed> pieces);

// The cells whose `field` is nonzero, column by column and top to bottom, as "(c,r):value" joined
// by spaces ("" when there are none): a compact, readable view of marks, strikes and rise counts.
std::string CellsWith(const PlayState& state, int32_t Cell::*field);

// One field of the bottom `rowCount` rows laid out like BoardPicture: '.' for 0, else the value.
std::string FieldPicture(const PlayState& state, int32_t Cell::*field, int rowCount = 12);

// Board positions print as "(column,row)" in failure messages.
std::ostream& operator<<(std::ostream& out, Position position);
