// The full-screen DirectDraw display: 640x480 in 16-bit colour, a flipping chain with one back
// buffer, the current scene's background and the sprite sheet on off-screen surfaces.
#pragma once

#include "windows_api.h"
// DirectDraw after windows.h, whose types it uses.
#include <ddraw.h>

extern LPDIRECTDRAW directDraw;
extern LPDIRECTDRAWSURFACE primarySurface;
extern LPDIRECTDRAWSURFACE backBuffer;
extern LPDIRECTDRAWCLIPPER clipper;
extern LPDIRECTDRAWSURFACE backgroundSurface;
extern LPDIRECTDRAWSURFACE spriteSurface;

// Sets the display up; nonzero on success. On failure the player has been told and the window is
// being destroyed.
int InitDisplay(HWND window);
// Releases what exists; safe to call again.
void ReleaseDisplay();
// Restores lost surfaces and reloads their pictures; DD_OK when the primary and sprite surfaces
// came back.
HRESULT RestoreSurfaces(HWND window);
// The refresh rate the display reports, or 0 when unknown.
int DisplayRefreshRate();
