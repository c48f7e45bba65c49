/* Test only, never shipped: loaded with LD_PRELOAD into kerimo2, it makes the X server take SDL's
 * last wakeup for the game's window after the window is destroyed, the order that a busy machine
 * gives now and then. SDL sends such a wakeup (a ClientMessage "_SDL_WAKEUP") over its second
 * connection whenever an event arrives while the loop waits; this holds the last one back and
 * sends it once the window is gone on the server, then says so on stderr ("late wakeup sent").
 * Without a remedy the program ends with "X Error ... BadWindow ... X_SendEvent" and exit code 1. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

typedef Status (*SendEvent)(Display*, Window, Bool, long, XEvent*);
typedef int (*DestroyWindow)(Display*, Window);

static Display* held_display;
static Window held_window;
static XEvent held_event;
static int held;

static SendEvent next_send(void) {
    static SendEvent next;
    if (next == NULL) {
        next = (SendEvent)dlsym(RTLD_NEXT, "XSendEvent");
    }
    return next;
}

Status XSendEvent(Display* display, Window window, Bool propagate, long mask, XEvent* event) {
    if (event->type == ClientMessage) {
        char* name = XGetAtomName(display, event->xclient.message_type);
        const int wakeup = name != NULL && strcmp(name, "_SDL_WAKEUP") == 0;
        if (name != NULL) {
            XFree(name);
        }
        if (wakeup) {
            held_display = display;
            held_window = window;
            held_event = *event;
            held = 1;
            return 1;
        }
    }
    return next_send()(display, window, propagate, mask, event);
}

int XDestroyWindow(Display* display, Window window) {
    static DestroyWindow next;
    if (next == NULL) {
        next = (DestroyWindow)dlsym(RTLD_NEXT, "XDestroyWindow");
    }
    const int result = next(display, window);
    if (held && window == held_window) {
        XSync(display, False); /* the window is gone on the server */
        fputs("late wakeup sent\n", stderr);
        held = 0;
        next_send()(held_display, held_window, False, NoEventMask, &held_event);
        XFlush(held_display);
    }
    return result;
}
