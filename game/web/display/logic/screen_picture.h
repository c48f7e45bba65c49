// The page's pictures and its frame: 16-bit 5-6-5 pixels in memory, composed as kerimo2 composes
// them on its SDL surfaces (a picture read from its BMP file and copied in, the sprites blitted
// with black transparent, rectangles filled, everything clipped at the edges). Free of the
// browser, tested natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ScreenPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;  // rows one after the other, top row first
};

// A picture of that size, all black.
void SizePicture(ScreenPicture& picture, int32_t width, int32_t height);

enum class BmpRead {
    OK,
    NOT_BMP,      // no BMP header
    UNSUPPORTED,  // compressed, or a depth the game's pictures never have
    TRUNCATED,    // the file ends before its pixels do
};

// Reads a BMP file of 8 bits with a palette, or of 24 bits, uncompressed, rows bottom-up or
// top-down, into 5-6-5 as SDL converts such a picture on a blit to a 5-6-5 surface (each channel's
// top bits). The picture is left as it was unless it is OK.
BmpRead ReadBmp565(const uint8_t* bytes, size_t size, ScreenPicture& picture);

// Copies the part of `from` at (sourceX, sourceY), width x height, onto `to` at (x, y), clipped to
// both pictures as SDL_BlitSurface clips; with `blackTransparent`, black pixels (0) are left out,
// as a colour key of black does.
void BlitPicture(const ScreenPicture& from, int32_t sourceX, int32_t sourceY, int32_t width,
                 int32_t height, ScreenPicture& to, int32_t x, int32_t y, bool blackTransparent);

// Fills the rectangle, clipped to the picture, with the value.
void FillPicture(ScreenPicture& picture, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint16_t value);
