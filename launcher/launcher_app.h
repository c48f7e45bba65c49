// The launcher program: its whole life is the one modal dialog, shown with the name from the
// name file.
#pragma once

#include "windows_api.h"

class LauncherApp {
  public:
    // Shows the dialog until it ends. FALSE: the program ends with it.
    BOOL InitInstance();
};
