/*
 * Gathers reasons to draw as two flags, which TakeFrameWork turns into one piece of work and
 * clears once the window is visible and the frame turn has come.
 */
#include "redraw_decision.h"

void MarkSceneChanged(RedrawDecision& decision) {
    decision.sceneChanged = true;
}

void MarkWindowNeedsPicture(RedrawDecision& decision) {
    decision.windowNeedsIt = true;
}

FrameWork TakeFrameWork(RedrawDecision& decision, bool windowVisible, int64_t nowMicros,
                        int64_t frameTurnMicros) {
    if (!FrameWorkWaiting(decision, windowVisible) || nowMicros < frameTurnMicros) {
        return FrameWork::NONE;
    }
    // A new frame of the scene also puts the window right.
    const FrameWork work =
        decision.sceneChanged ? FrameWork::RENDER_SCENE : FrameWork::PRESENT_AGAIN;
    // Both flags drop even for RENDER_SCENE, so a repaint marked alongside costs no second
    // present.
    decision.sceneChanged = false;
    decision.windowNeedsIt = false;
    return work;
}

bool FrameWorkWaiting(const RedrawDecision& decision, bool windowVisible) {
    return windowVisible && (decision.sceneChanged || decision.windowNeedsIt);
}
