// The platform calls of the portable game, on Windows.
#include "../platform.h"

#include "../scenes/game_context.h"
#include "shell_globals.h"

// PlaySoundA; after windows.h (through shell_globals.h), whose types it uses.
#include <mmsystem.h>

void ArmGameTimer(WindowHandle window, int32_t periodMs) {
    SetTimer(reinterpret_cast<HWND>(window), GAME_TIMER, static_cast<UINT>(periodMs), nullptr);
}

void KillGameTimer(WindowHandle window) {
    KillTimer(reinterpret_cast<HWND>(window), GAME_TIMER);
}

void PlayClap() {
    // Asynchronous: returns at once, and a clap still sounding starts anew.
    PlaySoundA("Clap.wav", instanceHandle, SND_FILENAME | SND_ASYNC);
}

void RequestClose(WindowHandle window) {
    PostMessageA(reinterpret_cast<HWND>(window), WM_CLOSE, 0, 0);
}
