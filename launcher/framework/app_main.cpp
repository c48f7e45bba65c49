// The entry point of a program built on App: the program reads no command line, so all it does
// is run the application object's InitInstance.
#include "windows_api.h"
// After windows.h, which it needs.
#include <commctrl.h>

#include "app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The edit boxes' byte limit uses the common controls' window subclassing.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    App* app = App::Current();
    if (app != nullptr) {
        app->InitInstance();
    }
    return 0;
}
