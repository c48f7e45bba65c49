// A recording stand-in for the platform: every call the game makes to the outside is kept in order,
// in a fixed buffer, so that tests and the scenario runner can see what the game asked for without
// a window, a timer or a sound card. Recording never allocates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"

enum class PlatformCall {
    ArmTimer,  // a: period
    KillTimer,
    Clap,
    RequestClose,
    MusicOpen,  // a, b: the two values
    MusicLoad,  // a: handle handed out
    MusicPlay,  // a: handle, b: mode
    MusicStop,
    MusicFree,  // a: handle
    MusicClose,
    LastResult,  // a: score, b: popped (recorded by a harness watching the hand-overs)
    Switch,      // a: scene identifier (likewise)
    BlitBackground,
    DrawCell,  // a: code, b: x, c: y
    DrawText,  // a: x, b: y, c: text colour, d: background colour, text: the bytes
    Flip,
    LoadBitmap,  // text: resource name
    AbortDisplay,
};

struct RecordedCall {
    PlatformCall call;
    int32_t a;
    int32_t b;
    int32_t c;
    int32_t d;
    char text[64];  // a copy, cut to fit
};

// The window and surface handles the fake hands out; never dereferenced.
WindowHandle FakeWindow();

void ClearRecording();
void Record(PlatformCall call, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0,
            const char* text = nullptr);
// Makes LoadBitmapResource fail for this resource name (nullptr: none fails).
void FailBitmapResource(const char* name);
size_t RecordedCount();
const RecordedCall& RecordedAt(size_t index);
// True when more calls came than the buffer holds since the last ClearRecording.
bool RecordingOverflowed();
// How many recorded calls are of the given kind.
size_t CountRecorded(PlatformCall call);
// Name of a call kind, for failure messages.
const char* PlatformCallName(PlatformCall call);
