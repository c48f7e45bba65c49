// The launcher program: its whole life is the one modal dialog, shown with the name from the
// name file.
#pragma once

#include "framework/app.h"

class LauncherApp : public App {
  public:
    BOOL InitInstance() override;
};
