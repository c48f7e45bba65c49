// Whether the main loop draws a frame now. The picture can only change when a scene has had an
// event (a key, a timer tick, a scene change) or the window needs its picture again; then one
// frame is drawn when the display is ready for it, and not while the window is minimised or
// hidden. Between changes nothing is drawn at all.
#pragma once

#include <cstdint>

struct RedrawDecision {
    bool sceneChanged = true;    // the scene must render: the first frame, or after its events
    bool windowNeedsIt = false;  // exposed or resized: the last frame shown again
};

// A scene had an event that may change what it draws.
void MarkSceneChanged(RedrawDecision& decision);
// The window must be painted again (exposed, resized, restored, fullscreen toggled).
void MarkWindowNeedsPicture(RedrawDecision& decision);

enum class FrameWork { NONE, PRESENT_AGAIN, RENDER_SCENE };

// What to do at `nowMicros` when the display takes the next frame at `frameTurnMicros`; the
// chosen work is taken off the decision. Nothing while the window is not visible: the work
// waits until it is.
FrameWork TakeFrameWork(RedrawDecision& decision, bool windowVisible, int64_t nowMicros,
                        int64_t frameTurnMicros);

// Whether some work waits for the display: then the loop must wake at the frame turn.
bool FrameWorkWaiting(const RedrawDecision& decision, bool windowVisible);
