/*
 * Works out the window's scale and place from plain numbers, keeping no state.
 */
#include "sdl/display/logic/window_fit.h"

int FittingScale(int asked, int pictureWidth, int pictureHeight, const ScreenArea& usable) {
    const int byWidth = (usable.width - WINDOW_FRAME_WIDTH) / pictureWidth;
    const int byHeight = (usable.height - WINDOW_FRAME_HEIGHT) / pictureHeight;
    // The tighter direction decides: 1920x1080 usable and a 640x480 picture give 1904 / 640 = 2
    // and 1032 / 480 = 2, so asking for 3 yields 2.
    int largest = byWidth < byHeight ? byWidth : byHeight;
    if (largest < 1) {
        largest = 1;
    }
    return asked > 0 && asked < largest ? asked : largest;
}

ScreenArea CentredWindow(int width, int height, const ScreenArea& usable) {
    ScreenArea window;
    window.width = width;
    window.height = height;
    // 1280 wide on 1920 leaves 320 on the left.
    window.x = usable.x + (width < usable.width ? (usable.width - width) / 2 : 0);
    window.y = usable.y + (height < usable.height ? (usable.height - height) / 2 : 0);
    return window;
}

bool WholeFactorShown(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                      bool fill) {
    return !fill && outputWidth >= pictureWidth && outputHeight >= pictureHeight;
}
