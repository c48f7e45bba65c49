// The game's texts on the screen's text grid: each single-byte character of code page 932 takes
// a cell 8 pixels wide, each double-byte one 16, every cell 16 high, and the whole text stands in
// a box of its background colour 8 pixels a byte wide. The cells are the core's (TextCellAt in
// display/text_grid.h), which the browser build lays out by as well; each character comes with its
// UTF-8 form for the font (converted with iconv). Free of SDL, tested on its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/text_grid.h"

struct LaidOutGlyph {
    int32_t x;         // from the box's left edge
    int32_t width;     // 8 or 16
    std::string utf8;  // empty for a byte that is no character: its cell stays blank
};

struct TextLayout {
    int32_t width = 0;  // 8 per byte
    int32_t height = TEXT_BOX_HEIGHT;
    std::vector<LaidOutGlyph> glyphs;
};

// Lays out a zero-terminated code page 932 text. A lead byte without a trail byte at the end of
// the text counts one cell and draws nothing.
TextLayout LayOutGameText(const char* text);

// One code page 932 character (one or two bytes) as UTF-8; empty when it has none.
std::string Cp932CharacterToUtf8(const char* bytes, size_t length);

// A UTF-8 text in code page 932; false when it holds a character that code page 932 lacks.
bool Utf8ToCp932(const std::string& utf8, std::string& cp932);
