// What the game asks of the X server itself, beside SDL: quitting without a fatal error from a
// wakeup SDL sent to the window just before it went, and, without a window manager, carrying out
// full screen as one would. Every call does nothing (or answers false) on a display other than X11.
#pragma once

#include <SDL.h>

// Call before SDL_Init. SDL wakes its waiting loop with an event sent to the game's window over a
// second connection to the X server; the server may take that request after the window is
// destroyed on the first connection, and Xlib's default answer to the error ends the program with
// exit code 1 while SDL closes. That one error, on the game's own window, is let pass; every other
// goes on to the handler before (SDL's, then Xlib's).
void LetLateWakeupsPass();
// The game's window, once created: the one whose late wakeups pass.
void NoteGameWindow(SDL_Window* window);

// Names the window in WM_NAME the way the X standards want it (SDL stores the UTF-8 bytes there as
// Latin-1 text, which reads as garbage where the title is not Latin-1; _NET_WM_NAME it sets right).
void NameWindow(SDL_Window* window, const char* utf8Title);

// Whether a window manager looks after the windows of the window's screen.
bool WindowManagerRunning(SDL_Window* window);
// The window's size as the X server has it; false when it cannot tell.
bool RealWindowSize(SDL_Window* window, int& width, int& height);
// Moves and resizes the window to `area` (screen coordinates) and waits until the server has done
// it: what a window manager would do with a request for full screen.
void PlaceWindow(SDL_Window* window, const SDL_Rect& area);
