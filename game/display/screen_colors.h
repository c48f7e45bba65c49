// The screen's colours: the game composes its frames in a 16-bit 5-6-5 display mode, and every
// front end shows them on a true-colour screen. Both conversions are the display mode's own, so
// that every build shows the same pixel values.
#pragma once

#include <cstdint>

// A colour of the game (0x00BBGGRR) as the 16-bit mode stores it: each channel's top bits.
constexpr uint16_t Rgb565FromColorRef(uint32_t colorRef) {
    const uint32_t red = colorRef & 0xFF;
    const uint32_t green = (colorRef >> 8) & 0xFF;
    const uint32_t blue = (colorRef >> 16) & 0xFF;
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

// A 5-6-5 value as the screen shows it, 0x00RRGGBB: every channel widened by repeating its top
// bits below, as a 16-bit display mode reaches a true-colour screen.
constexpr uint32_t Rgb888From565(uint16_t value) {
    const uint32_t red = (value >> 11) & 0x1F;
    const uint32_t green = (value >> 5) & 0x3F;
    const uint32_t blue = value & 0x1F;
    return ((red << 3 | red >> 2) << 16) | ((green << 2 | green >> 4) << 8) |
           (blue << 3 | blue >> 2);
}
