#include "launcher_app.h"

// After windows.h (through launcher_app.h), which it needs.
#include <commctrl.h>

#include "files/player_name.h"
#include "files/rank_table.h"
#include "launcher_dialog.h"

namespace {

LauncherApp theApp;

}  // namespace

BOOL LauncherApp::InitInstance() {
    LauncherDialog dialog;
    char name[NAME_FIELD_SIZE];
    LoadPlayerName(name);  // empty when the file is missing, unreadable or empty
    dialog.playerName = name;
    dialog.DoModal();
    return FALSE;  // the dialog has ended: so does the program
}

// The launcher reads no command line: it runs the application object and ends.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The name box's byte limit uses the common controls' window subclassing.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    theApp.InitInstance();
    return 0;
}
