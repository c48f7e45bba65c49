#include "sdl/display/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

namespace {

XErrorHandler handlerBefore = nullptr;
// The game's window on the X server; 0 until it exists.
Window gameWindow = 0;

int PassLateWakeups(Display* display, XErrorEvent* error) {
    if (gameWindow != 0 && error->error_code == BadWindow && error->request_code == X_SendEvent &&
        error->resourceid == gameWindow) {
        return 0;  // a wakeup for a loop that has ended, on a window that has gone
    }
    return handlerBefore != nullptr ? handlerBefore(display, error) : 0;
}

bool X11Of(SDL_Window* window, Display*& display, Window& xwindow) {
    if (window == nullptr) {
        return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr && xwindow != 0;
}

// The window named by a window property of `owner`, or 0.
Window WindowProperty(Display* display, Window owner, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, owner, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &left, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        found = *reinterpret_cast<const Window*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

}  // namespace

void LetLateWakeupsPass() {
    // Installed before SDL's own: SDL passes on to it what it does not handle, and puts it back
    // when it closes its connections, which is when such an error is read.
    handlerBefore = XSetErrorHandler(PassLateWakeups);
}

void NoteGameWindow(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (X11Of(window, display, xwindow)) {
        gameWindow = xwindow;
    }
}

void NameWindow(SDL_Window* window, const char* utf8Title) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Of(window, display, xwindow)) {
        return;
    }
    char* titles[] = {const_cast<char*>(utf8Title)};
    XTextProperty name;
    if (Xutf8TextListToTextProperty(display, titles, 1, XStdICCTextStyle, &name) == Success) {
        XSetWMName(display, xwindow, &name);
        XFree(name.value);
    }
}

bool WindowManagerRunning(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Of(window, display, xwindow)) {
        return true;  // not X11: the desktop's own business
    }
    // A window manager names a window of its own on the root, and the same window on itself.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, xwindow, &attributes) == 0) {
        return true;
    }
    const Window named = WindowProperty(display, attributes.root, check);
    return named != 0 && WindowProperty(display, named, check) == named;
}

bool RealWindowSize(SDL_Window* window, int& width, int& height) {
    Display* display = nullptr;
    Window xwindow = 0;
    XWindowAttributes attributes;
    if (!X11Of(window, display, xwindow) ||
        XGetWindowAttributes(display, xwindow, &attributes) == 0) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

void PlaceWindow(SDL_Window* window, const SDL_Rect& area) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Of(window, display, xwindow)) {
        return;
    }
    XMoveResizeWindow(display, xwindow, area.x, area.y, static_cast<unsigned int>(area.w),
                      static_cast<unsigned int>(area.h));
    // SDL learns the new place from the server's notice, which this leaves in the queue for it.
    XSync(display, False);
}
