// When the native loop draws: only after something may have changed the picture, once the display
// takes the next frame, and never while the window cannot be seen.
#include <gtest/gtest.h>

#include "redraw_decision.h"

namespace {

TEST(RedrawDecision, TheFirstFrameIsDrawnThenNothingUntilAChange) {
    RedrawDecision decision;
    EXPECT_EQ(TakeFrameWork(decision, true, 0, 0), FrameWork::RENDER_SCENE);
    for (int64_t now : {1000, 50000, 10000000}) {
        EXPECT_EQ(TakeFrameWork(decision, true, now, 0), FrameWork::NONE);
    }
    EXPECT_FALSE(FrameWorkWaiting(decision, true));
    MarkSceneChanged(decision);
    MarkSceneChanged(decision);  // two events before the frame: one frame
    EXPECT_TRUE(FrameWorkWaiting(decision, true));
    EXPECT_EQ(TakeFrameWork(decision, true, 20000, 0), FrameWork::RENDER_SCENE);
    EXPECT_EQ(TakeFrameWork(decision, true, 20001, 0), FrameWork::NONE);
}

TEST(RedrawDecision, AChangeWaitsForTheFrameTurn) {
    RedrawDecision decision;
    TakeFrameWork(decision, true, 0, 0);
    MarkSceneChanged(decision);
    EXPECT_EQ(TakeFrameWork(decision, true, 16000, 16667), FrameWork::NONE);
    EXPECT_TRUE(FrameWorkWaiting(decision, true)) << "still owed";
    EXPECT_EQ(TakeFrameWork(decision, true, 16667, 16667), FrameWork::RENDER_SCENE);
}

TEST(RedrawDecision, TheWindowAloneGetsTheLastFrameAgain) {
    RedrawDecision decision;
    TakeFrameWork(decision, true, 0, 0);
    MarkWindowNeedsPicture(decision);
    EXPECT_EQ(TakeFrameWork(decision, true, 1, 0), FrameWork::PRESENT_AGAIN);
    EXPECT_EQ(TakeFrameWork(decision, true, 2, 0), FrameWork::NONE);
    // Both at once: the new frame serves the window too.
    MarkWindowNeedsPicture(decision);
    MarkSceneChanged(decision);
    EXPECT_EQ(TakeFrameWork(decision, true, 3, 0), FrameWork::RENDER_SCENE);
    EXPECT_EQ(TakeFrameWork(decision, true, 4, 0), FrameWork::NONE);
}

TEST(RedrawDecision, NothingIsDrawnWhileMinimisedAndTheChangeWaits) {
    RedrawDecision decision;
    TakeFrameWork(decision, true, 0, 0);
    MarkSceneChanged(decision);
    EXPECT_FALSE(FrameWorkWaiting(decision, false)) << "the loop need not wake for it";
    EXPECT_EQ(TakeFrameWork(decision, false, 1000, 0), FrameWork::NONE);
    EXPECT_EQ(TakeFrameWork(decision, false, 2000, 0), FrameWork::NONE);
    EXPECT_EQ(TakeFrameWork(decision, true, 3000, 0), FrameWork::RENDER_SCENE) << "restored";
}

}  // namespace
