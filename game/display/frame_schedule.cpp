/*
 * Joins a stale flag with the pacer: events raise the flag, BeginFrame lowers it and moves the
 * beat on, and the two queries in between change nothing.
 */
#include "frame_schedule.h"

bool ChangesPicture(FrameEvent event) {
    switch (event) {
        case FrameEvent::TimerTick:
        case FrameEvent::KeyDown:
        case FrameEvent::KeyUp:
        case FrameEvent::Activated:
        case FrameEvent::PaintRequest:
        case FrameEvent::DisplayRestored:
        case FrameEvent::SceneSwitched:
            return true;
        case FrameEvent::Deactivated:
            return false;
    }
    return true;  // an event of unknown kind: drawing once too often is harmless
}

void NoteFrameEvent(FrameSchedule& schedule, FrameEvent event) {
    // The flag is only raised here, so a Deactivated event does not cancel a frame already
    // pending, and several events before one frame lead to a single drawing.
    if (ChangesPicture(event)) {
        schedule.pictureStale = true;
    }
}

bool FrameDue(const FrameSchedule& schedule, int64_t nowMicros) {
    return schedule.pictureStale && MicrosUntilFrameTurn(schedule.pacer, nowMicros) == 0;
}

int64_t MicrosBeforeFrame(const FrameSchedule& schedule, int64_t nowMicros) {
    if (!schedule.pictureStale) {
        return WAIT_FOR_EVENTS;
    }
    return MicrosUntilFrameTurn(schedule.pacer, nowMicros);
}

void BeginFrame(FrameSchedule& schedule, int64_t nowMicros) {
    schedule.pictureStale = false;
    BeginPacedFrame(schedule.pacer, nowMicros);
}
