// toburo.exe: the game's entry point, window and main loop.
#include "../scenes/game_driver.h"
#include "display.h"
#include "frame_timing.h"
#include "shell_globals.h"
#include "single_instance.h"
#include "window_procedure.h"

// timeBeginPeriod; after windows.h (through the shell's headers), whose types it uses.
#include <mmsystem.h>

namespace {

// Sleeps until a message arrives or `micros` have passed (WAIT_FOR_EVENTS: until a message).
// Rounded up to whole milliseconds: waking early would only come back here with no time to wait.
void WaitForMessages(int64_t micros) {
    DWORD milliseconds = INFINITE;
    if (micros != WAIT_FOR_EVENTS) {
        milliseconds = static_cast<DWORD>((micros + 999) / 1000);
    }
    MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int showCommand) {
    if (HandOverToRunningGame()) {
        return 0;
    }
    OpenGameMusic("");
    instanceHandle = instance;

    WNDCLASSA windowClass = {};
    windowClass.style = 0;
    windowClass.lpfnWndProc = GameWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, "KRMF");  // no such stock icon: the class has none
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512) /* IDC_ARROW */);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass.lpszClassName = "kerimo2";
    if (RegisterClassA(&windowClass) == 0) {
        StopGame();
        return 0;
    }
    HWND window = CreateWindowExA(WS_EX_TOPMOST, "kerimo2", "Kerimo2", WS_POPUP, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        StopGame();
        return 0;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    if (InitDisplay(window) == 0) {
        StopGame();  // the failure has been shown and the window destroyed
        return 0;
    }

    GameStart start;
    start.window = reinterpret_cast<WindowHandle>(window);
    StartGame(start);

    // The loop draws only when the picture may have changed, on the display's beat, and sleeps
    // in between: presenting the same picture again shows nothing new and only burns the
    // processor, which some drivers' flips (and Wine's) do not prevent.
    timeBeginPeriod(1);
    SetGameRefreshRate(DisplayRefreshRate());
    MSG message = {};
    for (;;) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        const int64_t now = FrameClockMicros();
        if (GameFrameDue(now)) {
            DrawGame(now);
            continue;
        }
        WaitForMessages(GameMicrosBeforeFrame(now));
    }
    timeEndPeriod(1);

    StopGame();
    return static_cast<int>(message.wParam);
}
