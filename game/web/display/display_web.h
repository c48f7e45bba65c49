// The page's display: the game composes each frame in memory in 16-bit 5-6-5, as kerimo2 does on
// its SDL surfaces, and the parts that changed since the last frame are widened to true colour
// and put on the page's 640x480 canvas.
#pragma once

#include <cstdint>
#include <string>

// Loads the sprite sheet from the data and makes the frame; false (after telling the player) on
// failure.
bool InitDisplay(const std::string& assetDir);
// The next frame is put on the canvas whole (the page was hidden, or the canvas was made anew).
void RepaintWholeCanvas();
// Fills a rectangle of the frame being composed with a colour (0x00BBGGRR).
void FillScreenRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colorRef);
// The frame as last composed, 640 x 480 5-6-5 pixels (for the page's checks).
const uint16_t* ComposedFrame();
