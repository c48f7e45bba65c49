// The platform of the demo maker: nothing is shown or heard; the game timer is the core's deadline.
// While the player looks ahead on a copy of the play field, the timer is left alone.
#include "demo_platform.h"

#include "platform.h"
#include "scenes/game_timer.h"

namespace {

bool lookingAhead = false;
char surfaceToken;

}  // namespace

void SetLookingAhead(bool on) {
    lookingAhead = on;
}

void ArmGameTimer(WindowHandle /*window*/, int32_t periodMs) {
    if (!lookingAhead) {
        ArmDeadlineTimer(periodMs);
    }
}

void KillGameTimer(WindowHandle /*window*/) {
    if (!lookingAhead) {
        KillDeadlineTimer();
    }
}

void PlayClap() {}
void RequestClose(WindowHandle /*window*/) {}

SurfaceHandle BackgroundSurface() {
    return reinterpret_cast<SurfaceHandle>(&surfaceToken);
}

void BlitBackground(WindowHandle /*window*/) {}
void DrawCell(WindowHandle /*window*/, const Cell& /*cell*/) {}
void DrawText(int32_t /*x*/, int32_t /*y*/, const char* /*text*/, uint32_t /*textColor*/,
              uint32_t /*backgroundColor*/) {}
void Flip(WindowHandle /*window*/) {}

int32_t LoadBitmapResource(WindowHandle /*window*/, SurfaceHandle /*surface*/,
                           const char* /*name*/) {
    return 1;
}

int32_t AbortDisplay(WindowHandle /*window*/) {
    return 0;
}

extern "C" {
int32_t KBGMOpen(int32_t /*slots*/, int32_t /*device*/) {
    return 0;
}
int32_t KBGMLoadFile(int32_t* handle, const char* /*fileName*/) {
    *handle = 0;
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
int32_t KBGMClose() {
    return 0;
}
}
