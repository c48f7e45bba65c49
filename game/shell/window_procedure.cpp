#include "window_procedure.h"

#include "../scenes/game_context.h"
#include "../scenes/scene.h"
#include "display.h"
#include "frame_timing.h"

LRESULT CALLBACK GameWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* handle = reinterpret_cast<WindowHandle>(window);
    Scene* scene = gameContext.currentScene;
    switch (message) {
        case WM_KEYDOWN:
            if (gameContext.appActive != 0 && scene != nullptr) {
                scene->OnKeyDown(handle, static_cast<int32_t>(wParam));
                NoteFrameEvent(frameSchedule, FrameEvent::KeyDown);
            }
            return 0;
        case WM_KEYUP:
            if (gameContext.appActive != 0 && scene != nullptr) {
                scene->OnKeyUp();
                NoteFrameEvent(frameSchedule, FrameEvent::KeyUp);
            }
            return 0;
        case WM_TIMER:
            // One timer serves every scene, so its identifier is not looked at.
            if (gameContext.appActive != 0 && scene != nullptr) {
                scene->OnTimer(handle);
                NoteFrameEvent(frameSchedule, FrameEvent::TimerTick);
            }
            return 0;
        case WM_DESTROY:
            ReleaseDisplay();
            PostQuitMessage(0);
            return 0;
        case WM_ACTIVATEAPP:
            gameContext.appActive = static_cast<int32_t>(wParam);
            NoteFrameEvent(frameSchedule,
                           wParam != 0 ? FrameEvent::Activated : FrameEvent::Deactivated);
            return 0;
        case WM_PAINT:
            // Painting itself is left to the default handling; the next frame draws the picture.
            NoteFrameEvent(frameSchedule, FrameEvent::PaintRequest);
            return DefWindowProcA(window, message, wParam, lParam);
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}
