/*
 * Answers the game's timer, sound, window and music calls without doing any of them: each call
 * that has an effect to check is appended to one log shared by the whole process. Tests clear the
 * log, run game code, then read the entries back by index or count them by kind. Window and
 * surface handles are addresses that serve only as distinct values.
 */
#include "recording_platform.h"

namespace {

constexpr size_t CAPACITY = 4096;
RecordedCall recorded[CAPACITY];
size_t recordedCount = 0;
bool overflowed = false;
// Not reset by ClearRecording, so handles stay unique for the whole process and a test's first
// handle depends on the loads before it.
int32_t nextMusicHandle = 1;

// Distinct, never dereferenced addresses for the opaque handles.
char windowToken;
char surfaceToken;

}  // namespace

WindowHandle FakeWindow() {
    return reinterpret_cast<WindowHandle>(&windowToken);
}

// Old entries stay in the array, but readers stop at the count and new calls overwrite them.
void ClearRecording() {
    recordedCount = 0;
    overflowed = false;
}

// A full log keeps its first 4096 calls and drops later ones, so counts and texts are complete
// only while RecordingOverflowed() is false.
void Record(PlatformCall call, int32_t a, int32_t b) {
    if (recordedCount == CAPACITY) {
        overflowed = true;
        return;
    }
    recorded[recordedCount++] = RecordedCall{call, a, b};
}

size_t RecordedCount() {
    return recordedCount;
}

// The index must be below RecordedCount(). The reference points into the log itself, so calls
// recorded after a clear can change what it shows.
const RecordedCall& RecordedAt(size_t index) {
    return recorded[index];
}

bool RecordingOverflowed() {
    return overflowed;
}

size_t CountRecorded(PlatformCall call) {
    size_t count = 0;
    for (size_t i = 0; i < recordedCount; ++i) {
        count += recorded[i].call == call ? 1 : 0;
    }
    return count;
}

const char* PlatformCallName(PlatformCall call) {
    switch (call) {
        case PlatformCall::ArmTimer:
            return "arm";
        case PlatformCall::KillTimer:
            return "kill";
        case PlatformCall::Clap:
            return "clap";
        case PlatformCall::RequestClose:
            return "close";
        case PlatformCall::MusicOpen:
            return "kbgm_open";
        case PlatformCall::MusicLoad:
            return "kbgm_load";
        case PlatformCall::MusicPlay:
            return "kbgm_play";
        case PlatformCall::MusicStop:
            return "kbgm_stop";
        case PlatformCall::MusicFree:
            return "kbgm_free";
        case PlatformCall::MusicClose:
            return "kbgm_close";
        case PlatformCall::LastResult:
            return "last_result";
        case PlatformCall::Switch:
            return "switch";
    }
    return "?";
}

void ArmGameTimer(WindowHandle /*window*/, int32_t periodMs) {
    Record(PlatformCall::ArmTimer, periodMs);
}

void KillGameTimer(WindowHandle /*window*/) {
    Record(PlatformCall::KillTimer);
}

void PlayClap() {
    Record(PlatformCall::Clap);
}

void RequestClose(WindowHandle /*window*/) {
    Record(PlatformCall::RequestClose);
}

SurfaceHandle BackgroundSurface() {
    return reinterpret_cast<SurfaceHandle>(&surfaceToken);
}

extern "C" {
int32_t KBGMOpen(int32_t channels, int32_t device) {
    Record(PlatformCall::MusicOpen, channels, device);
    return 0;
}
int32_t KBGMLoadFile(int32_t* handle, const char* /*fileName*/) {
    *handle = nextMusicHandle++;
    // Recorded after the handle is assigned, so the entry carries the number that later play and
    // free entries show.
    Record(PlatformCall::MusicLoad, *handle);
    return 0;
}
int32_t KBGMPlay(int32_t handle, int32_t mode) {
    Record(PlatformCall::MusicPlay, handle, mode);
    return 0;
}
int32_t KBGMStop() {
    Record(PlatformCall::MusicStop);
    return 0;
}
int32_t KBGMFree(int32_t handle) {
    Record(PlatformCall::MusicFree, handle);
    return 0;
}
int32_t KBGMClose() {
    Record(PlatformCall::MusicClose);
    return 0;
}
}
