// The game's only window on the platform. The play field and the scenes call nothing else of the
// system: the Windows shell implements these declarations for the real game, and a recording fake
// implements them for the native tests and the scenario runner.
#pragma once

#include <cstdint>

// The background-music library's six calls, bound by name; the game looks at no result.
#include "kbgm32.h"

// Opaque handles: the portable code passes them through and never looks inside.
struct PlatformWindow;
using WindowHandle = PlatformWindow*;
struct PlatformSurface;
using SurfaceHandle = PlatformSurface*;

// GAME_TIMER, the one window timer that paces every scene.
// Arms (or re-arms, replacing the period) the timer on the window; the next tick comes one full
// period later.
void ArmGameTimer(WindowHandle window, int32_t periodMs);
// Stops the timer's ticks until it is armed again.
void KillGameTimer(WindowHandle window);

// Starts "Clap.wav" in the background and returns at once; a clap still sounding starts anew.
void PlayClap();

// Posts the platform's close request to the window; its default handling ends the program.
void RequestClose(WindowHandle window);

// The display. Colours are 0x00BBGGRR; texts are code page 932 byte strings.
struct Cell;
// The display's off-screen surface that holds the current scene's background picture.
SurfaceHandle BackgroundSurface();
// Copies the background surface whole onto the back buffer.
void BlitBackground(WindowHandle window);
// Draws the tile of the cell's code at the cell's x, y; codes without a tile draw nothing.
void DrawCell(WindowHandle window, const Cell& cell);
// Writes a zero-terminated text at (x, y), its top-left corner, in a box of the background colour.
void DrawText(int32_t x, int32_t y, const char* text, uint32_t textColor, uint32_t backgroundColor);
// Shows the back buffer.
void Flip(WindowHandle window);
// Copies the named bitmap resource onto the surface; 1 on success, 0 on failure.
int32_t LoadBitmapResource(WindowHandle window, SurfaceHandle surface, const char* name);
// The display's failure path: releases the display, tells the player once, closes the window.
int32_t AbortDisplay(WindowHandle window);
