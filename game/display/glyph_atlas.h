// The game's texts drawn from glyphs rendered ahead of time (the browser build has no font
// renderer of its own): one pixel mask per code page 932 code, rendered by the build's tool with
// the font and settings kerimo2 draws its texts with, and drawn here into a 16-bit 5-6-5 frame
// exactly as kerimo2 puts a text on its back buffer.
//
// The atlas file, its glyphs in rising code order, each field (each byte of the code) of all glyphs
// together, which packs the file small:
//   4 bytes         "KGA1"
//   uint16          n, the glyph count, little-endian
//   n x uint8       the codes' high bytes, then n x uint8 their low bytes (a code: the single
//                   byte, or lead byte * 256 + second byte)
//   n x int8        left: the mask's first column from the left edge of the character's cell
//   n x int8        top: the mask's first row from the top of the text's box
//   n x uint8       width (1 or more)
//   n x uint8       height (1 or more)
//   then the masks one after another: width * height bits row by row, the first pixel in the top
//   bit of a byte, each mask's last byte padded with zero bits
// and nothing after the last glyph. A code without a glyph (a space, a byte that is no character)
// draws nothing: its cell shows the background.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct AtlasGlyph {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    size_t firstByte;  // of the mask in GlyphAtlas::masks
};

struct GlyphAtlas {
    // For each of the 65536 codes: 1 + its glyph's index in `glyphs`, or 0 for none.
    std::vector<uint16_t> glyphOfCode;
    std::vector<AtlasGlyph> glyphs;
    std::vector<uint8_t> masks;
};

// One glyph as the tool renders it: a pixel (0 or 1) for each of width * height, row by row.
struct GlyphMask {
    uint16_t code = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// The atlas file of the glyphs, which must come in rising code order with sizes from 1 to 255,
// offsets from -128 to 127 and one pixel per place; false (and `bytes` empty) otherwise.
bool EncodeGlyphAtlas(const std::vector<GlyphMask>& glyphs, std::vector<uint8_t>& bytes);

// Reads an atlas file; false, with `atlas` empty, when it is damaged or cut short.
bool ReadGlyphAtlas(const uint8_t* bytes, size_t size, GlyphAtlas& atlas);

// Draws a zero-terminated code page 932 text at (x, y) as kerimo2 draws it: its box, 8 pixels a
// byte by 16, filled with the background colour, each character's glyph in the text colour on its
// cell (clipped by the box), all clipped by the frame. Colours are the game's (0x00BBGGRR). An
// empty text draws nothing. Allocates nothing.
void DrawAtlasText(const GlyphAtlas& atlas, uint16_t* frame, int32_t frameWidth,
                   int32_t frameHeight, int32_t x, int32_t y, const char* text, uint32_t textColor,
                   uint32_t backgroundColor);
