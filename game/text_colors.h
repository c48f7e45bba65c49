// Colours of the texts and their boxes, as Windows colour values 0x00BBGGRR.
#pragma once

#include <cstdint>

constexpr uint32_t INK_BLACK = 0x000000;
constexpr uint32_t INK_WHITE = 0xFFFFFF;
constexpr uint32_t INK_RED = 0x0000FF;
constexpr uint32_t INK_BLUE = 0xFF0000;
