// Where kerimo2's window goes and how its picture fills it: a --scale larger than the screen falls
// back to the largest whole factor that fits, the window is centred on the usable area, and a
// window smaller than the picture shows all of it, scaled down.
#include <gtest/gtest.h>

#include "sdl/display/logic/window_fit.h"

namespace {

constexpr int W = 640;
constexpr int H = 480;

TEST(WindowFit, TheScaleFitsTheUsableAreaWithTheWindowsFrame) {
    struct Case {
        int asked;
        ScreenArea usable;
        int wanted;
    };
    const Case cases[] = {
        // A 1080-line screen with a 30-line panel: 2 fits, 3 (1440 lines) does not.
        {0, {0, 30, 1920, 1050}, 2},
        {1, {0, 30, 1920, 1050}, 1},
        {2, {0, 30, 1920, 1050}, 2},
        {3, {0, 30, 1920, 1050}, 2},
        {16, {0, 30, 1920, 1050}, 2},
        // The frame counts: 960 + 48 lines fit in 1008, not in 1007.
        {2, {0, 0, 1296, 1008}, 2},
        {2, {0, 0, 1296, 1007}, 1},
        {2, {0, 0, 1295, 1008}, 1},
        // A 4K screen: 4 by height.
        {0, {0, 0, 3840, 2160}, 4},
        {5, {0, 0, 3840, 2160}, 4},
        // Too small for even one: 1, the least there is.
        {0, {0, 0, 800, 480}, 1},
        {3, {0, 0, 800, 480}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FittingScale(c.asked, W, H, c.usable), c.wanted)
            << "asked " << c.asked << " in " << c.usable.width << "x" << c.usable.height;
    }
}

TEST(WindowFit, TheWindowIsCentredOnTheUsableArea) {
    struct Case {
        int width, height;
        ScreenArea usable;
        int x, y;
    };
    const Case cases[] = {
        {1280, 960, {0, 30, 1920, 1050}, 320, 75},
        {640, 480, {100, 0, 1400, 1050}, 480, 285},
        // Larger than the area: from its top left, never above or left of it.
        {1920, 1440, {0, 30, 1920, 1050}, 0, 30},
        {1300, 400, {10, 20, 1280, 1000}, 10, 320},
    };
    for (const Case& c : cases) {
        const ScreenArea window = CentredWindow(c.width, c.height, c.usable);
        EXPECT_EQ(window.x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(window.y, c.y) << c.width << "x" << c.height;
        EXPECT_EQ(window.width, c.width);
        EXPECT_EQ(window.height, c.height);
    }
}

TEST(WindowFit, AWholeFactorOnlyWhileThePictureFitsAndNoFillIsAsked) {
    struct Case {
        int width, height;
        bool fill;
        bool whole;
    };
    const Case cases[] = {
        {640, 480, false, true},  {1400, 1050, false, true}, {1280, 1024, false, true},
        {639, 480, false, false}, {640, 479, false, false},  {400, 300, false, false},
        {1280, 960, true, false}, {400, 300, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WholeFactorShown(c.width, c.height, W, H, c.fill), c.whole)
            << c.width << "x" << c.height << (c.fill ? " fill" : "");
    }
}

}  // namespace
