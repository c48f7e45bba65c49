// The application object: the program's one global instance of a class derived from App. The
// entry point (app_main.cpp) hands control to its InitInstance; when InitInstance returns, the
// program ends. A dialog program runs its whole life inside InitInstance.
#pragma once

#include "windows_api.h"

class App {
  public:
    App();
    virtual ~App() = default;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The program's work. The result says whether the program should go on after it; this
    // framework has nothing to go on with, so the program ends either way.
    virtual BOOL InitInstance() = 0;

    // The one application object of the program.
    static App* Current();
};
