/*
 * Keeps the address of the App constructed last, for App::Current to return.
 */
#include "app.h"

namespace {

App* theApp = nullptr;

}  // namespace

App::App() {
    theApp = this;
}

App* App::Current() {
    return theApp;
}
