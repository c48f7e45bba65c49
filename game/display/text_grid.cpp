/*
 * Fits texts to a grid of fixed cells in two independent parts that share the grid's constants.
 * Measured advances are gathered into a FontMeasurement, whose fit decides the font, and that
 * choice decides the height to request. Cells, advances and boxes come from the text's bytes
 * alone, so the chosen font never moves them.
 */
#include "text_grid.h"

#include <algorithm>

#include "../cp932_bytes.h"

// Any byteCount other than 2 counts as single-byte.
void RecordCharacterWidth(FontMeasurement& font, int32_t byteCount, int32_t width) {
    if (byteCount == 2) {
        font.narrowestDoubleByte = std::min(font.narrowestDoubleByte, width);
        font.widestDoubleByte = std::max(font.widestDoubleByte, width);
    } else {
        font.narrowestSingleByte = std::min(font.narrowestSingleByte, width);
        font.widestSingleByte = std::max(font.widestSingleByte, width);
    }
}

bool FitsTextGrid(const FontMeasurement& font) {
    // Narrowest and widest both equal to the cell width means no measured character strayed; a
    // kind never recorded still holds INT32_MAX and fails.
    return font.cellHeight == TEXT_BOX_HEIGHT && font.emHeight == TEXT_BOX_HEIGHT &&
           font.narrowestSingleByte == SINGLE_BYTE_WIDTH &&
           font.widestSingleByte == SINGLE_BYTE_WIDTH &&
           font.narrowestDoubleByte == DOUBLE_BYTE_WIDTH &&
           font.widestDoubleByte == DOUBLE_BYTE_WIDTH;
}

TextFontChoice ChooseTextFont(const FontMeasurement& systemFont, bool shippedFontLoaded) {
    if (!FitsTextGrid(systemFont) && shippedFontLoaded) {
        return TextFontChoice::SHIPPED;
    }
    return TextFontChoice::FROM_SYSTEM;
}

TextFontLayout LayoutForTextFont(TextFontChoice choice) {
    if (choice == TextFontChoice::SHIPPED) {
        // IPAGothic at a 15-pixel em, its cell's top on the box's top: the glyph row stands one
        // pixel above where a 16-pixel font's would, and the glyphs cover the grid pixel for pixel,
        // as the native build draws them.
        return {-15, 0};
    }
    return {TEXT_BOX_HEIGHT, 0};
}

int32_t GridAdvances(const char* text, int32_t* advances, int32_t capacity) {
    int32_t count = 0;
    // A full array ends the walk early, so the count may fall short of the text's characters.
    for (const char* at = text; *at != '\0' && count < capacity; ++count) {
        const int32_t bytes = CharacterBytesAt(at);
        advances[count] = SINGLE_BYTE_WIDTH * bytes;
        at += bytes;
    }
    return count;
}

TextCell TextCellAt(const char* text, int32_t offset) {
    const char* at = text + offset;
    const int32_t bytes = CharacterBytesAt(at);
    // The unsigned casts keep bytes from 0x80 up from sign-extending into the code: 0x82 0xA0 at
    // offset 3 gives x 24, width 16, code 0x82A0.
    const auto lead = static_cast<unsigned char>(at[0]);
    const auto code =
        static_cast<uint16_t>(bytes == 2 ? lead << 8 | static_cast<unsigned char>(at[1]) : lead);
    return {offset * SINGLE_BYTE_WIDTH, bytes * SINGLE_BYTE_WIDTH, bytes, code};
}

TextBox TextBoxAt(int32_t x, int32_t y, int32_t byteCount) {
    return {x, y, x + SINGLE_BYTE_WIDTH * byteCount, y + TEXT_BOX_HEIGHT};
}
