// The native display: the game composes each frame in software on a 640x480 surface of 16-bit
// 5-6-5 colour, like the Windows build's display mode, and shows it through one texture, scaled
// to the window; only the parts that changed since the last frame are widened and uploaded.
#pragma once

#include <cstdint>
#include <string>

struct DisplaySettings {
    bool fullscreen = false;
    int scale = 0;  // 0: the largest whole factor that fits the desktop
    bool fill = false;
};

// Creates the window, renderer, surfaces and font, and loads the sprite sheet; false (after
// telling the player) on failure.
bool InitDisplay(const DisplaySettings& settings);
// Releases what exists; safe to call again.
void ReleaseDisplay();
// The window was resized, uncovered or shown again: the next frame is shown whole.
void RepaintWholeWindow();
// Alt+Enter and F11: full screen on the desktop's own resolution, or back to the window.
void ToggleFullscreen();
// Whether the window can be seen at all (not minimised or hidden).
bool WindowVisible();
// The display's refresh rate, or 0 when unknown.
int DisplayRefreshRate();
// Fills a rectangle of the frame being composed with a colour (0x00BBGGRR), for the parts of a
// screen the game draws itself rather than taking from its picture.
void FillScreenRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colorRef);
