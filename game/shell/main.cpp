// toburo.exe: the game's entry point, window and main loop.
#include "../scenes/game_context.h"
#include "../scenes/opening_scene.h"
#include "../scenes/play_scene.h"
#include "../scenes/ranking_scene.h"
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

void FreeMusic() {
    KBGMFree(openingMusic);
    KBGMFree(playMusic);
    KBGMClose();
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int showCommand) {
    if (HandOverToRunningGame()) {
        return 0;
    }
    KBGMOpen(10, -1);
    KBGMLoadFile(&openingMusic, "music2.mid");
    KBGMLoadFile(&playMusic, "music1.mid");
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
        FreeMusic();
        return 0;
    }
    HWND window = CreateWindowExA(WS_EX_TOPMOST, "kerimo2", "Kerimo2", WS_POPUP, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        FreeMusic();
        return 0;
    }
    gameContext.mainWindow = reinterpret_cast<WindowHandle>(window);
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    if (InitDisplay(window) == 0) {
        FreeMusic();  // the failure has been shown and the window destroyed
        return 0;
    }

    gameContext.openingScene = new OpeningScene();
    gameContext.playScene = new PlayScene();
    gameContext.rankingScene = new RankingScene();
    SetDifficulty(DIFFICULTY_NORMAL);
    SwitchScene(SCENE_OPENING);

    // The loop draws only when the picture may have changed, on the display's beat, and sleeps
    // in between: presenting the same picture again shows nothing new and only burns the
    // processor, which some drivers' flips (and Wine's) do not prevent.
    timeBeginPeriod(1);
    SetRefreshRate(frameSchedule.pacer, DisplayRefreshRate());
    const Scene* drawnScene = nullptr;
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
        if (gameContext.currentScene != drawnScene) {
            NoteFrameEvent(frameSchedule, FrameEvent::SceneSwitched);
        }
        const int64_t now = FrameClockMicros();
        if (FrameDue(frameSchedule, now)) {
            BeginFrame(frameSchedule, now);
            drawnScene = gameContext.currentScene;
            gameContext.currentScene->Render(gameContext.mainWindow);
            continue;
        }
        WaitForMessages(MicrosBeforeFrame(frameSchedule, now));
    }
    timeEndPeriod(1);

    FreeMusic();
    return static_cast<int>(message.wParam);
}
