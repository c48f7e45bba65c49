#include "single_instance.h"

#include "windows_api.h"

namespace {

// Session-wide, so that games started from different folders still count as one.
constexpr char RUNNING_GAME_MUTEX[] = "Local\\Kerimo2.toburo.running";
// A start that comes right after another may find the first game before its window exists.
constexpr int WINDOW_WAIT_STEPS = 60;
constexpr DWORD WINDOW_WAIT_STEP_MS = 50;

}  // namespace

bool HandOverToRunningGame() {
    // The handle is never closed: the system releases the claim when this process ends, however
    // it ends.
    HANDLE claim = CreateMutexA(nullptr, FALSE, RUNNING_GAME_MUTEX);
    if (claim == nullptr) {
        return false;  // no way to tell; better a second game than none
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    CloseHandle(claim);
    HWND running = FindWindowA("kerimo2", "Kerimo2");
    for (int step = 0; running == nullptr && step < WINDOW_WAIT_STEPS; ++step) {
        Sleep(WINDOW_WAIT_STEP_MS);
        running = FindWindowA("kerimo2", "Kerimo2");
    }
    if (running != nullptr) {
        // Asynchronous: a running game that is busy (a message box, say) cannot hold this up.
        if (IsIconic(running) != 0) {
            ShowWindowAsync(running, SW_RESTORE);
        }
        SetForegroundWindow(running);
    }
    return true;
}
