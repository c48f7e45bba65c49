// The parts of a frame that differ from the frame shown before it. A frame of the opening, where
// four balloons rise over a still picture, differs in a few thousand of its 307 200 pixels: only
// those parts are widened to true colour and sent on to the screen.
#pragma once

#include <cstdint>

// Frames are compared in squares of this many pixels.
constexpr int CHANGE_TILE = 32;

// Rows [top, bottom), columns [left, right).
struct FrameArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Compares the frame `next` with `shown` (both `width` x `height` 16-bit pixels, rows `width`
// pixels apart) and brings `shown` up to `next`. The changed squares, joined into rectangles
// (side by side along a row of squares, then down where they meet and line up) and cut down to
// the rows that changed in their row of squares, go into `areas`; when
// there would be more than `capacity` of them, one rectangle around all the changes goes there
// instead. Returns how many it wrote: 0 when nothing changed.
int TakeFrameChanges(const uint16_t* next, uint16_t* shown, int width, int height, FrameArea* areas,
                     int capacity);
