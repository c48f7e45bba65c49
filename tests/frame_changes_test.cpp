// Only what changed between two frames is sent on: the changed squares joined into rectangles and
// cut down to the changed rows, one rectangle around everything when there would be too many, and
// the shown frame brought up to the new one.
#include <gtest/gtest.h>

#include <vector>

#include "display/frame_changes.h"

namespace {

// Not whole squares either way: the squares at the right and bottom edges are cut short.
constexpr int WIDTH = 5 * CHANGE_TILE + 6;
constexpr int HEIGHT = 3 * CHANGE_TILE + 10;

struct Frames {
    std::vector<uint16_t> shown = std::vector<uint16_t>(WIDTH * HEIGHT, 7);
    std::vector<uint16_t> next = shown;

    std::vector<FrameArea> Take(int capacity = 8) {
        std::vector<FrameArea> areas(static_cast<size_t>(capacity));
        const int count =
            TakeFrameChanges(next.data(), shown.data(), WIDTH, HEIGHT, areas.data(), capacity);
        areas.resize(static_cast<size_t>(count));
        return areas;
    }
    void Set(int x, int y) { next[static_cast<size_t>(y * WIDTH + x)] += 1; }
};

// left, top, right, bottom
using Box = std::vector<int>;
std::vector<Box> Boxes(const std::vector<FrameArea>& areas) {
    std::vector<Box> boxes;
    for (const FrameArea& area : areas) {
        boxes.push_back({area.left, area.top, area.right, area.bottom});
    }
    return boxes;
}

constexpr int T = CHANGE_TILE;

TEST(FrameChanges, TheChangedSquaresJoinedIntoRectangles) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> changed;  // pixels x, y
        std::vector<Box> wanted;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"one pixel: its square's columns, its row", {{T + 3, 5}}, {{T, 5, 2 * T, 6}}},
        {"a balloon across two squares of a row", {{T - 1, 4}, {T, 20}}, {{0, 4, 2 * T, 21}}},
        {"a balloon across two rows of squares", {{1, T - 1}, {1, T}}, {{0, T - 1, T, T + 1}}},
        {"two balloons far apart on the same rows",
         {{1, 1}, {4 * T + 1, 1}},
         {{0, 1, T, 2}, {4 * T, 1, 5 * T, 2}}},
        {"squares that do not line up stay apart",
         {{1, 1}, {T + 1, T + 1}},
         {{0, 1, T, 2}, {T, T + 1, 2 * T, T + 2}}},
        {"rows that do not meet stay apart",
         {{1, 5}, {1, T + 5}},
         {{0, 5, T, 6}, {0, T + 5, T, T + 6}}},
        {"the cut squares at the edges",
         {{WIDTH - 1, HEIGHT - 1}},
         {{5 * T, HEIGHT - 1, WIDTH, HEIGHT}}},
    };
    for (const Case& c : cases) {
        Frames frames;
        for (const auto& pixel : c.changed) {
            frames.Set(pixel.first, pixel.second);
        }
        EXPECT_EQ(Boxes(frames.Take()), c.wanted) << c.what;
        EXPECT_EQ(frames.shown, frames.next) << c.what << ": the shown frame is the new one";
        EXPECT_TRUE(frames.Take().empty()) << c.what << ": the same frame again changes nothing";
    }
}

TEST(FrameChanges, AWholeNewPictureIsOneRectangle) {
    Frames frames;
    for (uint16_t& pixel : frames.next) {
        pixel = 9;
    }
    EXPECT_EQ(Boxes(frames.Take()), (std::vector<Box>{{0, 0, WIDTH, HEIGHT}}));
    EXPECT_EQ(frames.shown, frames.next);
}

TEST(FrameChanges, MoreRectanglesThanRoomForGiveOneAroundThemAll) {
    Frames frames;
    // A chequer of single changed squares: none of them join.
    for (int y = 0; y < 3; ++y) {
        for (int x = (y % 2); x < 5; x += 2) {
            frames.Set(x * T + 2, y * T + 2);
        }
    }
    EXPECT_EQ(Boxes(frames.Take(4)), (std::vector<Box>{{0, 2, 5 * T, 2 * T + 3}}));
    EXPECT_EQ(frames.shown, frames.next) << "every change is taken, not only the first four";
}

}  // namespace
