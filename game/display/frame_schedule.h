// When the main loop draws: only when the picture may have changed since the last frame, and then
// on the display's beat (frame_pacing.h). In between the loop sleeps until the next event.
//
// A front end reports the events that reached the game and asks, each turn of its loop with the
// event queue empty, whether to draw now and otherwise how long it may wait for events:
//
//     NoteFrameEvent(schedule, FrameEvent::TimerTick);          // from its event handling
//     if (FrameDue(schedule, now)) {
//         BeginFrame(schedule, now);                            // before drawing: an event that
//         scene->Render(window);                                // comes while drawing asks for
//     } else {                                                  // the next frame
//         wait for events, at most MicrosBeforeFrame(schedule, now) µs (no limit when it is
//         WAIT_FOR_EVENTS)
//     }
#pragma once

#include <cstdint>

#include "frame_pacing.h"

enum class FrameEvent : uint8_t {
    TimerTick,        // a tick reached the current scene: its picture moves on the timer
    KeyDown,          // a key press or auto-repeat reached the current scene
    KeyUp,            // a key release reached the current scene
    Activated,        // the game became the active application: its picture is drawn afresh
    Deactivated,      // the game went to the background: nothing of it changes meanwhile
    PaintRequest,     // the system asks for the window's picture (it was covered or exposed)
    DisplayRestored,  // lost surfaces were restored (or the attempt failed): the frame that met
                      // the loss was incomplete
    SceneSwitched,    // another scene is current (start-up is one)
};

struct FrameSchedule {
    FramePacer pacer;
    bool pictureStale = true;  // nothing has been drawn yet
};

// Returned by MicrosBeforeFrame when no frame is pending: wait for the next event, however long.
constexpr int64_t WAIT_FOR_EVENTS = -1;

// Whether the event may change what the scenes draw.
bool ChangesPicture(FrameEvent event);

void NoteFrameEvent(FrameSchedule& schedule, FrameEvent event);

// Whether to draw a frame now: the picture may have changed and the frame's turn has come.
bool FrameDue(const FrameSchedule& schedule, int64_t nowMicros);

// How long the loop may wait for events before the next frame: WAIT_FOR_EVENTS when nothing is
// to be drawn, else the time to the frame's turn, from 0 to one refresh period.
int64_t MicrosBeforeFrame(const FrameSchedule& schedule, int64_t nowMicros);

// A frame is drawn from `nowMicros`: the picture counts as current from here, and the next frame
// comes no sooner than its turn on the beat.
void BeginFrame(FrameSchedule& schedule, int64_t nowMicros);
