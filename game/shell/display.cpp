#include "display.h"

#include "../display/display_failure.h"
#include "../display/screen_size.h"
#include "../display/text_grid.h"
#include "../display/tile_atlas.h"
#include "../platform.h"
#include "../playfield/cell.h"
#include "../scenes/game_driver.h"
#include "../scenes/screen_texts.h"
#include "cp932_conversion.h"
#include "shell_globals.h"
#include "text_font.h"

LPDIRECTDRAW directDraw = nullptr;
LPDIRECTDRAWSURFACE primarySurface = nullptr;
LPDIRECTDRAWSURFACE backBuffer = nullptr;
LPDIRECTDRAWCLIPPER clipper = nullptr;
LPDIRECTDRAWSURFACE backgroundSurface = nullptr;
LPDIRECTDRAWSURFACE spriteSurface = nullptr;

namespace {

// A drawing call that keeps failing with an error other than a lost surface is given up for this
// frame after this many tries, so drawing never hangs.
constexpr int DRAW_TRIES = 4;

void ReleaseSurface(LPDIRECTDRAWSURFACE& surface) {
    if (surface != nullptr) {
        surface->Release();
        surface = nullptr;
    }
}

HRESULT CreateOffscreenSurface(int width, int height, LPDIRECTDRAWSURFACE& surface) {
    DDSURFACEDESC description = {};
    description.dwSize = sizeof description;
    description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    description.dwHeight = static_cast<DWORD>(height);
    description.dwWidth = static_cast<DWORD>(width);
    return directDraw->CreateSurface(&description, &surface, nullptr);
}

HRESULT BlitWithRetry(HWND window, const RECT& destination, LPDIRECTDRAWSURFACE source,
                      const RECT& sourceRect, DWORD flags) {
    HRESULT result = DDERR_GENERIC;
    for (int attempt = 0; attempt < DRAW_TRIES; ++attempt) {
        if (backBuffer == nullptr || source == nullptr) {
            return DDERR_GENERIC;
        }
        RECT target = destination;
        RECT from = sourceRect;
        result = backBuffer->Blt(&target, source, &from, flags, nullptr);
        if (result == DD_OK) {
            return result;
        }
        if (result == DDERR_SURFACELOST) {
            RestoreSurfaces(window);  // the blit is abandoned for this frame either way
            return result;
        }
    }
    return result;
}

}  // namespace

int InitDisplay(HWND window) {
    if (DirectDrawCreate(nullptr, &directDraw, nullptr) != DD_OK) {
        directDraw = nullptr;
        return AbortDisplay(reinterpret_cast<WindowHandle>(window));
    }
    if (directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK ||
        directDraw->SetDisplayMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16) != DD_OK) {
        return AbortDisplay(reinterpret_cast<WindowHandle>(window));
    }

    DDSURFACEDESC primary = {};
    primary.dwSize = sizeof primary;
    primary.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    primary.dwBackBufferCount = 1;
    if (directDraw->CreateSurface(&primary, &primarySurface, nullptr) != DD_OK) {
        primarySurface = nullptr;
        return AbortDisplay(reinterpret_cast<WindowHandle>(window));
    }
    DDSCAPS backBufferCaps = {};
    backBufferCaps.dwCaps = DDSCAPS_BACKBUFFER;
    if (primarySurface->GetAttachedSurface(&backBufferCaps, &backBuffer) != DD_OK) {
        backBuffer = nullptr;
        return AbortDisplay(reinterpret_cast<WindowHandle>(window));
    }
    // The clipper on the back buffer clips blits that reach past the screen instead of refusing
    // them: the opening's balloons start far below it.
    if (directDraw->CreateClipper(0, &clipper, nullptr) != DD_OK) {
        clipper = nullptr;
        return AbortDisplay(reinterpret_cast<WindowHandle>(window));
    }
    if (clipper->SetHWnd(0, window) != DD_OK || backBuffer->SetClipper(clipper) != DD_OK) {
        return AbortDisplay(reinterpret_cast<WindowHandle>(window));
    }
    if (CreateOffscreenSurface(SCREEN_WIDTH, SCREEN_HEIGHT, backgroundSurface) != DD_OK) {
        backgroundSurface = nullptr;
        return AbortDisplay(reinterpret_cast<WindowHandle>(window));
    }
    if (CreateOffscreenSurface(SPRITE_SHEET_WIDTH, SPRITE_SHEET_HEIGHT, spriteSurface) != DD_OK) {
        spriteSurface = nullptr;
        return AbortDisplay(reinterpret_cast<WindowHandle>(window));
    }
    DDCOLORKEY transparentBlack = {0, 0};
    spriteSurface->SetColorKey(DDCKEY_SRCBLT, &transparentBlack);
    if (LoadBitmapResource(reinterpret_cast<WindowHandle>(window),
                           reinterpret_cast<SurfaceHandle>(spriteSurface), "FHSPRITE") == 0) {
        return AbortDisplay(reinterpret_cast<WindowHandle>(window));
    }
    TextFont();  // chosen now, before the first frame, by measuring the fonts at hand
    return 1;
}

void ReleaseDisplay() {
    if (directDraw == nullptr) {
        return;
    }
    ReleaseSurface(spriteSurface);
    ReleaseSurface(backgroundSurface);
    ReleaseSurface(primarySurface);  // takes its back buffer and the clipper with it
    backBuffer = nullptr;
    clipper = nullptr;
    directDraw->Release();
    directDraw = nullptr;
}

int32_t AbortDisplay(WindowHandle window) {
    if (!FirstDisplayFailure()) {
        return 0;
    }
    ReleaseDisplay();
    HWND handle = reinterpret_cast<HWND>(window);
    ShowGameMessage(handle, TEXT_DISPLAY_SETUP_FAILED);
    DestroyWindow(handle);
    return 0;
}

int32_t LoadBitmapResource(WindowHandle window, SurfaceHandle surface, const char* name) {
    HWND owner = reinterpret_cast<HWND>(window);
    auto* target = reinterpret_cast<LPDIRECTDRAWSURFACE>(surface);
    if (target == nullptr || directDraw == nullptr) {
        return 0;
    }
    HRSRC resource = FindResourceA(instanceHandle, name, MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (resource == nullptr) {
        AbortDisplay(window);
        return 0;
    }
    HGLOBAL loaded = LoadResource(instanceHandle, resource);
    const auto* header =
        loaded != nullptr ? static_cast<const BITMAPINFOHEADER*>(LockResource(loaded)) : nullptr;
    if (header == nullptr) {
        ShowGameMessage(owner, TEXT_RESOURCE_NOT_LOADED);
        AbortDisplay(window);
        return 0;
    }
    const int width = header->biWidth;
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;

    auto picture = static_cast<HBITMAP>(
        LoadImageA(instanceHandle, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (picture == nullptr) {
        ShowGameMessage(owner, TEXT_PICTURE_NOT_LOADED);
        return 0;
    }
    HDC pictureContext = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(pictureContext, picture);
    HDC surfaceContext = nullptr;
    if (target->GetDC(&surfaceContext) != DD_OK) {
        ShowGameMessage(owner, TEXT_NO_DEVICE_CONTEXT);
        SelectObject(pictureContext, previous);
        DeleteDC(pictureContext);
        DeleteObject(picture);
        return 0;
    }
    StretchBlt(surfaceContext, 0, 0, width, height, pictureContext, 0, 0, width, height, SRCCOPY);
    target->ReleaseDC(surfaceContext);
    SelectObject(pictureContext, previous);
    DeleteDC(pictureContext);
    DeleteObject(picture);
    return 1;
}

HRESULT RestoreSurfaces(HWND window) {
    if (primarySurface == nullptr) {
        return DDERR_GENERIC;
    }
    // The frame that met the loss lost a blit or its flip: the next one draws it whole, or tries
    // the restore again.
    NoteGameFrame(FrameEvent::DisplayRestored);
    HRESULT result = primarySurface->Restore();
    // Windows gives an exclusive program its display mode back when it is active again; Wine
    // leaves the desktop's mode, and the primary surface cannot be restored in a mode other than
    // its own. Asking for the game's mode again is harmless where the system already did it.
    if (result == DDERR_WRONGMODE && directDraw != nullptr &&
        directDraw->SetDisplayMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16) == DD_OK) {
        result = primarySurface->Restore();
    }
    if (result != DD_OK) {
        return result;
    }
    if (backgroundSurface != nullptr && backgroundSurface->Restore() == DD_OK) {
        ReloadGameBackground();
    }
    // A picture load above may have ended the display.
    if (spriteSurface == nullptr) {
        return DDERR_GENERIC;
    }
    result = spriteSurface->Restore();
    if (result == DD_OK) {
        LoadBitmapResource(reinterpret_cast<WindowHandle>(window),
                           reinterpret_cast<SurfaceHandle>(spriteSurface), "FHSPRITE");
    }
    return result;
}

int DisplayRefreshRate() {
    DWORD hertz = 0;
    if (directDraw != nullptr && directDraw->GetMonitorFrequency(&hertz) == DD_OK) {
        return static_cast<int>(hertz);
    }
    return 0;
}

SurfaceHandle BackgroundSurface() {
    return reinterpret_cast<SurfaceHandle>(backgroundSurface);
}

void BlitBackground(WindowHandle window) {
    if (!GameActive() || backgroundSurface == nullptr) {
        return;
    }
    const RECT whole = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    BlitWithRetry(reinterpret_cast<HWND>(window), whole, backgroundSurface, whole, DDBLT_WAIT);
}

void DrawCell(WindowHandle window, const Cell& cell) {
    TileSource tile;
    if (!GameActive() || spriteSurface == nullptr || !TileForCode(cell.code, tile)) {
        return;
    }
    const RECT destination = {cell.x, cell.y, cell.x + TILE_SIZE, cell.y + TILE_SIZE};
    const RECT source = {tile.x, tile.y, tile.x + TILE_SIZE, tile.y + TILE_SIZE};
    BlitWithRetry(reinterpret_cast<HWND>(window), destination, spriteSurface, source,
                  DDBLT_WAIT | DDBLT_KEYSRC);
}

void DrawText(int32_t x, int32_t y, const char* text, uint32_t textColor,
              uint32_t backgroundColor) {
    HDC context = nullptr;
    if (backBuffer == nullptr || backBuffer->GetDC(&context) != DD_OK) {
        return;  // lost surfaces: nothing is drawn and nothing released
    }
    const int byteCount = lstrlenA(text);
    wchar_t wide[256];
    const int length = WideFromCp932(text, byteCount, wide, 256);
    // The box is the grid's, 8 pixels a byte by 16, whatever font draws the glyphs: it is filled
    // with the background colour, each glyph starts in its own cells, and all are clipped to it.
    const TextBox box = TextBoxAt(x, y, byteCount);
    const RECT boxRect = {box.left, box.top, box.right, box.bottom};
    INT advances[256];
    const bool onGrid = GridAdvances(text, advances, 256) == length;
    const GameTextFont& font = TextFont();
    SetTextColor(context, textColor);
    SetBkColor(context, backgroundColor);
    HGDIOBJ previousFont = font.font != nullptr ? SelectObject(context, font.font) : nullptr;
    ExtTextOutW(context, x, y + font.glyphTop, ETO_OPAQUE | ETO_CLIPPED, &boxRect, wide,
                static_cast<UINT>(length), onGrid ? advances : nullptr);
    if (previousFont != nullptr) {
        SelectObject(context, previousFont);
    }
    backBuffer->ReleaseDC(context);
}

void Flip(WindowHandle window) {
    if (!GameActive()) {
        return;
    }
    for (int attempt = 0; attempt < DRAW_TRIES; ++attempt) {
        if (primarySurface == nullptr) {
            return;
        }
        const HRESULT result = primarySurface->Flip(nullptr, DDFLIP_WAIT);
        if (result == DD_OK) {
            return;
        }
        if (result == DDERR_SURFACELOST &&
            RestoreSurfaces(reinterpret_cast<HWND>(window)) != DD_OK) {
            return;  // still lost: this frame is abandoned
        }
    }
}
