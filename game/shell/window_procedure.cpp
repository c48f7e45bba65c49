#include "window_procedure.h"

#include "../scenes/game_driver.h"
#include "display.h"

LRESULT CALLBACK GameWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            GameKeyDown(static_cast<int32_t>(wParam));
            return 0;
        case WM_KEYUP:
            GameKeyUp();
            return 0;
        case WM_TIMER:
            // One timer serves every scene, so its identifier is not looked at.
            GameTimerTick();
            return 0;
        case WM_DESTROY:
            ReleaseDisplay();
            PostQuitMessage(0);
            return 0;
        case WM_ACTIVATEAPP:
            SetGameActive(wParam != 0);
            return 0;
        case WM_PAINT:
            // Painting itself is left to the default handling; the next frame draws the picture.
            GamePaintRequest();
            return DefWindowProcA(window, message, wParam, lParam);
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}
