// toburo.exe: the game's entry point, window and main loop.
#include "../scenes/game_context.h"
#include "../scenes/opening_scene.h"
#include "../scenes/play_scene.h"
#include "../scenes/ranking_scene.h"
#include "display.h"
#include "frame_pacing.h"
#include "shell_globals.h"
#include "single_instance.h"
#include "window_procedure.h"

namespace {

int64_t NowMicros() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return counter.QuadPart * 1000000 / frequency.QuadPart;
}

// Waits for the next frame's turn. Presenting faster than the display refreshes shows nothing
// more and only burns the processor, which some drivers' flips (and Wine's) do not prevent.
void WaitForFrameTurn(FramePacer& pacer) {
    const int64_t wait = MicrosUntilNextFrame(pacer, NowMicros());
    if (wait >= 1000) {
        Sleep(static_cast<DWORD>(wait / 1000));
    }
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

    timeBeginPeriod(1);
    FramePacer pacer;
    SetRefreshRate(pacer, DisplayRefreshRate());
    MSG message = {};
    for (;;) {
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            gameContext.currentScene->Render(gameContext.mainWindow);
            WaitForFrameTurn(pacer);
            continue;
        }
        if (GetMessageA(&message, nullptr, 0, 0) == 0) {
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    timeEndPeriod(1);

    FreeMusic();
    return static_cast<int>(message.wParam);
}
