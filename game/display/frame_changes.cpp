#include "frame_changes.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether the square at column `left`, rows [top, bottom), `columns` wide, differs; if so it is
// copied into `shown`.
bool TakeSquare(const uint16_t* next, uint16_t* shown, int width, int left, int columns, int top,
                int bottom) {
    const size_t bytes = static_cast<size_t>(columns) * sizeof(uint16_t);
    int y = top;
    while (y < bottom) {
        const size_t at = static_cast<size_t>(y * width + left);
        if (std::memcmp(next + at, shown + at, bytes) != 0) {
            break;
        }
        ++y;
    }
    if (y == bottom) {
        return false;
    }
    for (; y < bottom; ++y) {
        const size_t at = static_cast<size_t>(y * width + left);
        std::memcpy(shown + at, next + at, bytes);
    }
    return true;
}

}  // namespace

int TakeFrameChanges(const uint16_t* next, uint16_t* shown, int width, int height, FrameArea* areas,
                     int capacity) {
    int count = 0;
    bool overflow = false;
    FrameArea around{width, height, 0, 0};
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint16_t);
    for (int top = 0; top < height; top += CHANGE_TILE) {
        const int bottom = std::min(top + CHANGE_TILE, height);
        // Whole rows first, the cheap test: most of a frame is as it was.
        int firstChanged = bottom;
        int lastChanged = top - 1;
        for (int y = top; y < bottom; ++y) {
            const size_t at = static_cast<size_t>(y * width);
            if (std::memcmp(next + at, shown + at, rowBytes) != 0) {
                firstChanged = std::min(firstChanged, y);
                lastChanged = y;
            }
        }
        if (lastChanged < firstChanged) {
            continue;
        }
        int runLeft = -1;
        // One step past the last square, to end a run that reaches the right edge.
        for (int left = 0; left < width + CHANGE_TILE; left += CHANGE_TILE) {
            const bool changed = left < width && TakeSquare(next, shown, width, left,
                                                            std::min(CHANGE_TILE, width - left),
                                                            firstChanged, lastChanged + 1);
            if (changed && runLeft < 0) {
                runLeft = left;
            }
            if (changed || runLeft < 0) {
                continue;
            }
            // A run of changed squares ends here.
            const FrameArea run{runLeft, firstChanged, std::min(left, width), lastChanged + 1};
            runLeft = -1;
            around.left = std::min(around.left, run.left);
            around.top = std::min(around.top, run.top);
            around.right = std::max(around.right, run.right);
            around.bottom = run.bottom;
            if (overflow) {
                continue;
            }
            // The same columns right above: one rectangle, grown down.
            FrameArea* above = std::find_if(areas, areas + count, [&](const FrameArea& area) {
                return area.bottom == run.top && area.left == run.left && area.right == run.right;
            });
            if (above != areas + count) {
                above->bottom = run.bottom;
            } else if (count < capacity) {
                areas[count++] = run;
            } else {
                overflow = true;
            }
        }
    }
    if (overflow && capacity > 0) {
        areas[0] = around;
        return 1;
    }
    return count;
}
