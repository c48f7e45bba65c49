#include "launcher_app.h"

#include "launcher_dialog.h"
#include "scenes/player_name.h"
#include "scenes/rank_table.h"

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
