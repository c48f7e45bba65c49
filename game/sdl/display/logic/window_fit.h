// Where kerimo2's window goes and how its picture fills it. Free of SDL, tested on its own.
#pragma once

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The desktop's room around a window: its frame and title bar, which the window's own size leaves
// out.
constexpr int WINDOW_FRAME_WIDTH = 16;
constexpr int WINDOW_FRAME_HEIGHT = 48;

// The whole factor of the window over the picture: `asked` (from --scale; 0 for the default) when
// that window fits the usable area with its frame, else the largest factor that fits, at least 1.
int FittingScale(int asked, int pictureWidth, int pictureHeight, const ScreenArea& usable);

// A window of this size centred on the usable area; a window taller or wider than it starts at
// its top or left edge, so that the title bar can be reached.
ScreenArea CentredWindow(int width, int height, const ScreenArea& usable);

// Whether the picture is shown at a whole factor in an output of this size: unless asked to fill
// the window, and only while the output holds the picture at least once.
bool WholeFactorShown(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                      bool fill);
