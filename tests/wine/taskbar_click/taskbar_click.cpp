// Does for the end-to-end tests what a click on a window's taskbar button does for a player
// (tests only, never shipped): restores the window with the given title when it is minimised and
// makes it the active one. Wine's virtual desktop has no taskbar to click.
//
// Usage: taskbar_click.exe <window title>
// Exit code 0 when the window is shown and active afterwards, 1 when there is no such window or
// it could not be brought back.
#include <cstdio>

#include "windows_api.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: taskbar_click.exe <window title>\n");
        return 2;
    }
    HWND window = FindWindowA(nullptr, argv[1]);
    if (window == nullptr) {
        std::printf("no window titled \"%s\"\n", argv[1]);
        return 1;
    }
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
    }
    SetForegroundWindow(window);
    // Activation reaches the other program through its message queue: give it a moment.
    for (int wait = 0; wait < 40 && GetForegroundWindow() != window; ++wait) {
        Sleep(50);
    }
    const bool shown = IsIconic(window) == 0 && IsWindowVisible(window) != 0;
    const bool active = GetForegroundWindow() == window;
    std::printf("shown %d active %d\n", shown ? 1 : 0, active ? 1 : 0);
    return shown && active ? 0 : 1;
}
