// The grid the screens' texts are laid out on, that of the Japanese system font: every character
// stands in a cell 16 pixels high, 8 wide for a single-byte and 16 for a double-byte character of
// code page 932. Which font draws the glyphs is chosen by measuring the fonts at hand; whatever
// draws them, a text's box keeps the grid's size, so the layout never moves.
#pragma once

#include <cstdint>

constexpr int32_t TEXT_BOX_HEIGHT = 16;
constexpr int32_t SINGLE_BYTE_WIDTH = 8;
constexpr int32_t DOUBLE_BYTE_WIDTH = 16;

// What was measured of a font at the size it would draw: the height of its cell, the em within
// it (the cell without the internal leading), and the narrowest and widest advance among the
// characters measured, single-byte and double-byte apart. Widths start empty (narrowest above
// widest) until a character is recorded.
struct FontMeasurement {
    int32_t cellHeight = 0;
    int32_t emHeight = 0;
    int32_t narrowestSingleByte = INT32_MAX;
    int32_t widestSingleByte = INT32_MIN;
    int32_t narrowestDoubleByte = INT32_MAX;
    int32_t widestDoubleByte = INT32_MIN;
};

// Adds the advance of one character of `byteCount` bytes in code page 932 (1 or 2).
void RecordCharacterWidth(FontMeasurement& font, int32_t byteCount, int32_t width);

// Whether the font draws exactly on the grid: a 16-pixel cell that is all em (a font with a
// smaller em in the same cell draws smaller glyphs on another baseline), and every character
// measured, single- and double-byte, exactly as wide as its cells. A measurement missing either
// kind of character proves nothing and does not fit.
bool FitsTextGrid(const FontMeasurement& font);

enum class TextFontChoice {
    FROM_SYSTEM,  // the font the system gives for the Japanese system font's name
    SHIPPED,      // the font file shipped beside the game, loaded for the game alone
};

// The system's font when it fits the grid; otherwise the shipped font if it could be loaded, or
// else the system's font after all (the texts still stand in their boxes).
TextFontChoice ChooseTextFont(const FontMeasurement& systemFont, bool shippedFontLoaded);

// How a chosen font is asked for and placed: `requestedHeight` as a Windows font height
// (positive: the cell, negative: the em), `glyphTop` the offset of the glyphs' cell from the
// top of the text's box.
struct TextFontLayout {
    int32_t requestedHeight;
    int32_t glyphTop;
};
TextFontLayout LayoutForTextFont(TextFontChoice choice);

// The advance of each character of a code page 932 text on the grid, 8 or 16, into `advances`
// (at most `capacity`); returns the number of characters. Drawn with these advances every glyph
// starts in its own cells, whatever widths the font would give it.
int32_t GridAdvances(const char* text, int32_t* advances, int32_t capacity);

// A character's cell in its text's box, from the code page 932 bytes alone: every front end lays
// out a text by this one rule (the browser's has no code page 932 conversion to lean on).
struct TextCell {
    int32_t x;          // from the box's left edge: 8 for each byte before the character
    int32_t width;      // 8 or 16
    int32_t byteCount;  // 1, or 2 for a lead byte with a byte after it
    uint16_t code;      // the byte, or lead byte * 256 + second byte
};
// The cell of the character that starts `offset` bytes into a zero-terminated text (the offset
// stands on a character's first byte, before the terminating zero). A lead byte alone at the end
// of the text takes one 8-pixel cell, its code the byte itself.
TextCell TextCellAt(const char* text, int32_t offset);

// The box of a text of `byteCount` bytes at (x, y), right and bottom exclusive.
struct TextBox {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
TextBox TextBoxAt(int32_t x, int32_t y, int32_t byteCount);
