// The page's replay verifier: a WebAssembly module of its own, apart from the game the page runs,
// since verifying plays the replay through the same scenes from their start. It plays the replay
// headless and says what kerimo2 --verify says for the same file (replay/verify_report.h).
//
// Its platform has no window: the game timer is the deadline the replay player keeps, and there is
// nothing to draw, sound or play.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "platform.h"
#include "replay/verify_report.h"
#include "scenes/game_timer.h"

void ArmGameTimer(WindowHandle /*window*/, int32_t periodMs) {
    ArmDeadlineTimer(periodMs);
}

void KillGameTimer(WindowHandle /*window*/) {
    KillDeadlineTimer();
}

void PlayClap() {}
void RequestClose(WindowHandle /*window*/) {}
SurfaceHandle BackgroundSurface() {
    return nullptr;
}
void BlitBackground(WindowHandle /*window*/) {}
void DrawCell(WindowHandle /*window*/, const Cell& /*cell*/) {}
void DrawText(int32_t /*x*/, int32_t /*y*/, const char* /*text*/, uint32_t /*textColor*/,
              uint32_t /*backgroundColor*/) {}
void Flip(WindowHandle /*window*/) {}
int32_t LoadBitmapResource(WindowHandle /*window*/, SurfaceHandle /*surface*/,
                           const char* /*name*/) {
    return 0;
}
int32_t AbortDisplay(WindowHandle /*window*/) {
    return 0;
}

int32_t KBGMOpen(int32_t /*slots*/, int32_t /*device*/) {
    return 0;
}
int32_t KBGMClose() {
    return 0;
}
int32_t KBGMLoadFile(int32_t* handle, const char* /*fileName*/) {
    if (handle != nullptr) {
        *handle = 0;
    }
    return 0;
}
int32_t KBGMPlay(int32_t /*handle*/, int32_t /*mode*/) {
    return 0;
}
int32_t KBGMStop() {
    return 0;
}
int32_t KBGMFree(int32_t /*handle*/) {
    return 0;
}

namespace {

VerifyReport lastReport;

}  // namespace

extern "C" {

// Verifies the bytes of the file named; the exit code kerimo2 --verify would give. The lines and
// the refusal stay readable until the next call.
EMSCRIPTEN_KEEPALIVE int32_t kerimo_verify(const char* name, const uint8_t* bytes, int32_t length) {
    lastReport = VerifyReplayBytes(name, bytes, length > 0 ? static_cast<size_t>(length) : 0);
    return lastReport.code;
}

// What kerimo2 --verify prints on its standard output for it.
EMSCRIPTEN_KEEPALIVE const char* kerimo_verify_lines() {
    return lastReport.lines.c_str();
}

// And on its standard error.
EMSCRIPTEN_KEEPALIVE const char* kerimo_verify_refusal() {
    return lastReport.refusal.c_str();
}
}
