// The display calls of the game (platform.h) on SDL, and the window that shows them.
#include "sdl/display/display_sdl.h"

#include <SDL.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/display_failure.h"
#include "display/frame_changes.h"
#include "display/screen_colors.h"
#include "display/screen_size.h"
#include "display/tile_atlas.h"
#include "platform.h"
#include "playfield/board.h"
#include "playfield/cell.h"
#include "scenes/game_driver.h"
#include "scenes/screen_texts.h"
#include "sdl/display/logic/window_fit.h"
#include "sdl/display/text_sdl.h"
#include "sdl/display/x11_window.h"
#include "sdl/program/message_box.h"
#include "sdl/program/shell_state.h"

namespace {

constexpr const char* WINDOW_TITLE = "ケリモⅡ";
// The game's icon for the window (assets/art/app_icons.py), 32-bit with alpha: SDL reads BMP.
constexpr const char* WINDOW_ICON_FILE = "kerimo2-icon.bmp";

SDL_Texture* frameTexture = nullptr;
SDL_Surface* backBuffer = nullptr;  // where each frame is composed
SDL_Surface* backgroundSurface = nullptr;
SDL_Surface* spriteSurface = nullptr;
bool frameComposed = false;  // the texture holds a whole frame to show again
// The frame in the texture, as composed: the next frame's changes against it are all that is
// widened and uploaded.
std::vector<uint16_t> shownFrame;
constexpr int MOST_CHANGED_AREAS = 32;
FrameArea changedAreas[MOST_CHANGED_AREAS];
int changedAreaCount = 0;
// SDL's software renderer draws straight into the window's picture, which keeps what it was
// given; at a whole-number scale only the changed parts of a frame are copied into it again.
bool softwareRenderer = false;
bool copyChangesOnly = false;
bool fillAsked = false;  // --fill
// Where the window stands when not in full screen, for a desktop without a window manager, where
// the game carries out full screen itself.
SDL_Rect windowedPlace = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
bool wholeWindowDue = true;  // the first frame, and after the window was resized or uncovered

// Each 5-6-5 value as the screen shows it in 8-8-8, looked up rather than worked out per pixel.
Uint32 wideningTable[65536];

void FillWideningTable() {
    for (Uint32 value = 0; value < 65536; ++value) {
        wideningTable[value] = Rgb888From565(static_cast<uint16_t>(value));
    }
}

void FreeSurface(SDL_Surface*& surface) {
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

Uint32 ScreenValue(uint32_t colorRef) {
    const SDL_Color color = ColorOf(colorRef);
    return SDL_MapRGB(backBuffer->format, color.r, color.g, color.b);
}

// A software rasteriser behind an OpenGL renderer costs several times what SDL's own software
// path costs, so it is not worth taking.
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) {
        return false;
    }
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(GL_RENDERER_NAME));
    return name != nullptr &&
           (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
            std::strstr(name, "Software") != nullptr || std::strstr(name, "swrast") != nullptr);
}

// Whether the machine has a graphics device at all. Without one, trying OpenGL would only load a
// software rasteriser, which alone takes some 70 MiB.
bool HasGraphicsDevice() {
    return access("/dev/dri", F_OK) == 0 || access("/dev/nvidiactl", F_OK) == 0;
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
    // A renderer named by the user (SDL_RENDER_DRIVER) is taken as it is.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr) {
        SDL_Renderer* accelerated = HasGraphicsDevice()
                                        ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)
                                        : nullptr;
        if (accelerated != nullptr && !IsSoftwareOpenGl(accelerated)) {
            return accelerated;
        }
        if (accelerated != nullptr) {
            SDL_DestroyRenderer(accelerated);
        }
        // Without a GPU: SDL's software renderer, presenting straight to the window rather than
        // through OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return SDL_CreateRenderer(window, -1, 0);
}

// The window's place: the scale asked for, or the largest whole one that fits the desktop's usable
// area (told once when the one asked for does not), centred on that area.
SDL_Rect WindowPlace(int asked) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) {
        const int scale = asked > 0 ? asked : 1;
        return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH * scale,
                SCREEN_HEIGHT * scale};
    }
    ScreenArea usable;
    usable.x = bounds.x;
    usable.y = bounds.y;
    usable.width = bounds.w;
    usable.height = bounds.h;
    const int scale = FittingScale(asked, SCREEN_WIDTH, SCREEN_HEIGHT, usable);
    if (asked > scale) {
        std::fprintf(stderr,
                     "kerimo2: --scale %d makes a window of %dx%d, larger than the screen's %dx%d "
                     "free for windows; --scale %d instead\n",
                     asked, SCREEN_WIDTH * asked, SCREEN_HEIGHT * asked, usable.width,
                     usable.height, scale);
    }
    const ScreenArea window = CentredWindow(SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, usable);
    return {window.x, window.y, window.width, window.height};
}

// The game's icon on the window, for the desktop's task bar and switcher.
void SetWindowIcon() {
    const std::string path = shell.assetDir + WINDOW_ICON_FILE;
    SDL_Surface* icon = SDL_LoadBMP(path.c_str());
    if (icon == nullptr) {
        std::fprintf(stderr, "kerimo2: the window goes without its icon: %s\n", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(shell.window, icon);
    SDL_FreeSurface(icon);
}

// The picture fills the window it really has: by whole factors while it fits at least once (and
// --fill is not asked), else scaled down or to fill. The whole window is painted again.
void FitPictureToWindow() {
    int width = 0;
    int height = 0;
    if (shell.renderer == nullptr ||
        SDL_GetRendererOutputSize(shell.renderer, &width, &height) != 0) {
        return;
    }
    const bool whole = WholeFactorShown(width, height, SCREEN_WIDTH, SCREEN_HEIGHT, fillAsked);
    SDL_RenderSetIntegerScale(shell.renderer, whole ? SDL_TRUE : SDL_FALSE);
    copyChangesOnly = softwareRenderer && whole;
    wholeWindowDue = true;
}

// Without a window manager nobody carries out SDL's request for full screen or back: the window
// would keep its size while SDL drew for another. The game moves and sizes it itself.
void PlaceWithoutWindowManager(bool fullscreen) {
    if (WindowManagerRunning(shell.window)) {
        return;
    }
    SDL_Rect area = windowedPlace;
    if (fullscreen && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(shell.window), &area) != 0) {
        return;
    }
    PlaceWindow(shell.window, area);
}

// The display cannot go on: the player is told why, once, and the game ends.
void EndDisplay(const PlayerMessage& message) {
    if (!FirstDisplayFailure()) {
        return;
    }
    ReleaseDisplay();
    TellPlayer(message, ReadableText(TEXT_CAPTION), shell.window);
    shell.quitRequested = true;
}

// The last composed frame, scaled to the window and centred on black.
void Present() {
    if (shell.renderer == nullptr) {
        return;
    }
    if (copyChangesOnly && !wholeWindowDue) {
        if (changedAreaCount == 0) {
            return;  // the window shows this frame already
        }
        for (int i = 0; i < changedAreaCount; ++i) {
            const FrameArea& area = changedAreas[i];
            const SDL_Rect rect = {area.left, area.top, area.right - area.left,
                                   area.bottom - area.top};
            SDL_RenderCopy(shell.renderer, frameTexture, &rect, &rect);
        }
    } else {
        SDL_RenderClear(shell.renderer);
        if (frameComposed) {
            SDL_RenderCopy(shell.renderer, frameTexture, nullptr, nullptr);
            wholeWindowDue = false;
        }
    }
    SDL_RenderPresent(shell.renderer);
}

}  // namespace

bool InitDisplay(const DisplaySettings& settings) {
    windowedPlace = WindowPlace(settings.scale);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    shell.window = SDL_CreateWindow(WINDOW_TITLE, windowedPlace.x, windowedPlace.y, windowedPlace.w,
                                    windowedPlace.h, flags);
    if (shell.window == nullptr) {
        std::fprintf(stderr, "kerimo2: no window: %s\n", SDL_GetError());
        return AbortDisplay(nullptr) != 0;
    }
    NoteGameWindow(shell.window);
    NameWindow(shell.window, WINDOW_TITLE);
    SDL_SetWindowMinimumSize(shell.window, SCREEN_WIDTH, SCREEN_HEIGHT);
    SetWindowIcon();
    if (settings.fullscreen) {
        PlaceWithoutWindowManager(true);
    }
    shell.renderer = CreateRenderer(shell.window);
    if (shell.renderer == nullptr) {
        std::fprintf(stderr, "kerimo2: no renderer: %s\n", SDL_GetError());
        return AbortDisplay(nullptr) != 0;
    }
    // The picture keeps its shape: by whole factors, centred on black, unless asked to fill.
    SDL_RenderSetLogicalSize(shell.renderer, SCREEN_WIDTH, SCREEN_HEIGHT);
    frameTexture = SDL_CreateTexture(shell.renderer, SDL_PIXELFORMAT_XRGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT);
    FillWideningTable();
    backBuffer = NewScreenSurface(SCREEN_WIDTH, SCREEN_HEIGHT);
    shownFrame.assign(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    SDL_RendererInfo info;
    softwareRenderer = SDL_GetRendererInfo(shell.renderer, &info) == 0 &&
                       (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    fillAsked = settings.fill;
    FitPictureToWindow();
    backgroundSurface = NewScreenSurface(SCREEN_WIDTH, SCREEN_HEIGHT);
    spriteSurface = NewScreenSurface(SPRITE_SHEET_WIDTH, SPRITE_SHEET_HEIGHT);
    if (frameTexture == nullptr || backBuffer == nullptr ||
        backBuffer->pitch != SCREEN_WIDTH * static_cast<int>(sizeof(uint16_t)) ||
        backgroundSurface == nullptr || spriteSurface == nullptr) {
        return AbortDisplay(nullptr) != 0;
    }
    SDL_SetColorKey(spriteSurface, SDL_TRUE, 0);  // black is transparent on the sprite sheet
    OpenTexts(shell.assetDir);
    SDL_SetRenderDrawColor(shell.renderer, 0, 0, 0, 255);  // around the picture
    if (LoadBitmapResource(nullptr, reinterpret_cast<SurfaceHandle>(spriteSurface), "FHSPRITE") ==
        0) {
        return AbortDisplay(nullptr) != 0;
    }
    return true;
}

void ReleaseDisplay() {
    CloseTexts();
    FreeSurface(spriteSurface);
    FreeSurface(backgroundSurface);
    FreeSurface(backBuffer);
    if (frameTexture != nullptr) {
        SDL_DestroyTexture(frameTexture);
        frameTexture = nullptr;
    }
    frameComposed = false;
    if (shell.renderer != nullptr) {
        SDL_DestroyRenderer(shell.renderer);
        shell.renderer = nullptr;
    }
}

void RepaintWholeWindow() {
    FitPictureToWindow();
    wholeWindowDue = true;
}

void ToggleFullscreen() {
    if (shell.window == nullptr) {
        return;
    }
    const bool full = (SDL_GetWindowFlags(shell.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        SDL_GetWindowPosition(shell.window, &windowedPlace.x, &windowedPlace.y);
        SDL_GetWindowSize(shell.window, &windowedPlace.w, &windowedPlace.h);
    }
    SDL_SetWindowFullscreen(shell.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    PlaceWithoutWindowManager(!full);
    FitPictureToWindow();
    GamePaintRequest();
}

bool WindowVisible() {
    if (shell.window == nullptr) {
        return false;
    }
    return (SDL_GetWindowFlags(shell.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

int DisplayRefreshRate() {
    SDL_DisplayMode mode;
    if (shell.window == nullptr || SDL_GetWindowDisplayMode(shell.window, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

int32_t AbortDisplay(WindowHandle /*window*/) {
    EndDisplay(NoDisplayMessage());
    return 0;
}

int32_t LoadBitmapResource(WindowHandle /*window*/, SurfaceHandle surface, const char* name) {
    auto* target = reinterpret_cast<SDL_Surface*>(surface);
    if (target == nullptr || shell.renderer == nullptr) {
        return 0;
    }
    // The pictures lie in the data folder as files named after their resources: "fhsprite.bmp".
    std::string path = shell.assetDir;
    for (const char* c = name; *c != '\0'; ++c) {
        path.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    }
    path += ".bmp";
    SDL_Surface* picture = SDL_LoadBMP(path.c_str());
    if (picture == nullptr) {
        // SDL's account of a missing file does not say that it is missing.
        EndDisplay(access(path.c_str(), F_OK) != 0
                       ? MissingPictureMessage(path, shell.assetDir)
                       : UnreadablePictureMessage(path, SDL_GetError()));
        return 0;
    }
    // A plain copy at (0, 0); the 8-bit picture's colours become the surface's 5-6-5 ones.
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    const int copied = SDL_BlitSurface(picture, nullptr, target, nullptr);
    SDL_FreeSurface(picture);
    if (copied != 0) {
        EndDisplay(UnreadablePictureMessage(path, SDL_GetError()));
        return 0;
    }
    NoteGameFrame(FrameEvent::SceneSwitched);
    return 1;
}

SurfaceHandle BackgroundSurface() {
    return reinterpret_cast<SurfaceHandle>(backgroundSurface);
}

void BlitBackground(WindowHandle /*window*/) {
    if (!GameActive() || backgroundSurface == nullptr || backBuffer == nullptr) {
        return;
    }
    SDL_BlitSurface(backgroundSurface, nullptr, backBuffer, nullptr);
}

void DrawCell(WindowHandle /*window*/, const Cell& cell) {
    TileSource tile;
    if (!GameActive() || spriteSurface == nullptr || backBuffer == nullptr ||
        !TileForCode(cell.code, tile)) {
        return;
    }
    SDL_Rect source = {tile.x, tile.y, TILE_SIZE, TILE_SIZE};
    // SDL clips to the screen: balloons far below it draw nothing.
    SDL_Rect destination = {cell.x, cell.y, TILE_SIZE, TILE_SIZE};
    SDL_BlitSurface(spriteSurface, &source, backBuffer, &destination);
}

void DrawText(int32_t x, int32_t y, const char* text, uint32_t textColor,
              uint32_t backgroundColor) {
    if (backBuffer == nullptr || text == nullptr || text[0] == '\0') {
        return;
    }
    SDL_Surface* box = TextSurface(text, textColor, backgroundColor);
    if (box != nullptr) {
        SDL_Rect at = {x, y, box->w, box->h};
        SDL_BlitSurface(box, nullptr, backBuffer, &at);
    }
}

void FillScreenRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colorRef) {
    if (backBuffer == nullptr) {
        return;
    }
    SDL_Rect area = {x, y, width, height};
    SDL_FillRect(backBuffer, &area, ScreenValue(colorRef));
}

void Flip(WindowHandle /*window*/) {
    if (!GameActive() || backBuffer == nullptr || frameTexture == nullptr) {
        return;
    }
    // The back buffer's rows lie one after the other (a 640-pixel row of 16 bits needs no pad).
    const auto* frame = static_cast<const uint16_t*>(backBuffer->pixels);
    changedAreaCount = TakeFrameChanges(frame, shownFrame.data(), SCREEN_WIDTH, SCREEN_HEIGHT,
                                        changedAreas, MOST_CHANGED_AREAS);
    const FrameArea whole{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    // The texture holds nothing yet: all of the frame goes up.
    const int uploads = frameComposed ? changedAreaCount : 1;
    for (int i = 0; i < uploads; ++i) {
        const FrameArea& area = frameComposed ? changedAreas[i] : whole;
        const SDL_Rect rect = {area.left, area.top, area.right - area.left, area.bottom - area.top};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(frameTexture, &rect, &pixels, &pitch) != 0) {
            continue;
        }
        // Every pixel of the locked rectangle is written: what it held before does not matter.
        for (int y = 0; y < rect.h; ++y) {
            const uint16_t* from = frame + (area.top + y) * SCREEN_WIDTH + area.left;
            auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
            for (int x = 0; x < rect.w; ++x) {
                to[x] = wideningTable[from[x]];
            }
        }
        SDL_UnlockTexture(frameTexture);
    }
    frameComposed = true;
    Present();
}
