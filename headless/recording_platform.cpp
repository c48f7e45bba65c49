/*
 * Answers the game's platform and music calls by writing an entry into one static buffer and,
 * where a result is due, returning a fixed or preset one. Apart from the two handle getters, the
 * fakes go through Record, which fills the next free entry; readers then see entries 0 to
 * recordedCount - 1. The two timer calls also pass on to the deadline timer, so that ticks can
 * fall due on a simulated clock.
 */
#include "recording_platform.h"

#include <cstring>

#include "playfield/cell.h"
#include "scenes/game_timer.h"

namespace {

constexpr size_t CAPACITY = 4096;
RecordedCall recorded[CAPACITY];
size_t recordedCount = 0;
bool overflowed = false;
// Goes on counting across ClearRecording, so a handle from an earlier stretch is not handed out
// again; it starts at 1 because 0 is never a handle.
int32_t nextMusicHandle = 1;
const char* failingBitmap = nullptr;

// Distinct, never dereferenced addresses for the opaque handles.
char windowToken;
char surfaceToken;

}  // namespace

WindowHandle FakeWindow() {
    return reinterpret_cast<WindowHandle>(&windowToken);
}

// Old entries stay in the array until new calls overwrite them. The failing bitmap is kept as
// well, so a test that set one lifts it with FailBitmapResource(nullptr).
void ClearRecording() {
    recordedCount = 0;
    overflowed = false;
}

void Record(PlatformCall call, int32_t a, int32_t b, int32_t c, int32_t d, const char* text) {
    // A full buffer keeps its first 4096 calls and drops later ones; the flag is the one sign that
    // a 4097th came.
    if (recordedCount == CAPACITY) {
        overflowed = true;
        return;
    }
    RecordedCall& entry = recorded[recordedCount++];
    entry.call = call;
    entry.a = a;
    entry.b = b;
    entry.c = c;
    entry.d = d;
    // strncat appends at the first zero byte, so a reused entry must be emptied first or its old
    // text would stay in front. strncat also adds the final zero, which leaves room for 63 bytes
    // of text.
    entry.text[0] = '\0';
    if (text != nullptr) {
        std::strncat(entry.text, text, sizeof entry.text - 1);
    }
}

void FailBitmapResource(const char* name) {
    // Keeps the pointer, not a copy, so the name must stay alive until another call replaces it.
    failingBitmap = name;
}

size_t RecordedCount() {
    return recordedCount;
}

// The index must be below RecordedCount(). The reference points into the buffer, so its contents
// change when the entry is filled again after ClearRecording.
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
    // With no default case, a compiler that checks switches over enums can point out a kind that
    // has no name here.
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
        case PlatformCall::BlitBackground:
            return "blit_background";
        case PlatformCall::DrawCell:
            return "draw_cell";
        case PlatformCall::DrawText:
            return "draw_text";
        case PlatformCall::Flip:
            return "flip";
        case PlatformCall::LoadBitmap:
            return "load_bitmap";
        case PlatformCall::AbortDisplay:
            return "abort_display";
    }
    return "?";
}

void ArmGameTimer(WindowHandle /*window*/, int32_t periodMs) {
    Record(PlatformCall::ArmTimer, periodMs);
    ArmDeadlineTimer(periodMs);
}

void KillGameTimer(WindowHandle /*window*/) {
    Record(PlatformCall::KillTimer);
    KillDeadlineTimer();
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

void BlitBackground(WindowHandle /*window*/) {
    Record(PlatformCall::BlitBackground);
}

void DrawCell(WindowHandle /*window*/, const Cell& cell) {
    Record(PlatformCall::DrawCell, cell.code, cell.x, cell.y);
}

void DrawText(int32_t x, int32_t y, const char* text, uint32_t textColor,
              uint32_t backgroundColor) {
    Record(PlatformCall::DrawText, x, y, static_cast<int32_t>(textColor),
           static_cast<int32_t>(backgroundColor), text);
}

void Flip(WindowHandle /*window*/) {
    Record(PlatformCall::Flip);
}

int32_t LoadBitmapResource(WindowHandle /*window*/, SurfaceHandle /*surface*/, const char* name) {
    // Recorded before the outcome is decided, so a load that fails shows up too. The result is 0
    // for failure and 1 for success.
    Record(PlatformCall::LoadBitmap, 0, 0, 0, 0, name);
    return failingBitmap != nullptr && std::strcmp(failingBitmap, name) == 0 ? 0 : 1;
}

int32_t AbortDisplay(WindowHandle /*window*/) {
    Record(PlatformCall::AbortDisplay);
    return 0;
}

extern "C" {
// The music fakes return 0, which is KBGM_OK, whatever came before: they track no open state or
// slots, so the recording shows what the game asked for, not what the library would refuse.
int32_t KBGMOpen(int32_t slots, int32_t device) {
    Record(PlatformCall::MusicOpen, slots, device);
    return 0;
}
int32_t KBGMLoadFile(int32_t* handle, const char* /*fileName*/) {
    *handle = nextMusicHandle++;
    // Recorded after the handle is assigned, so the entry can be matched with later play and free
    // entries; the file itself is not opened.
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
