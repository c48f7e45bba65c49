// What the native shell keeps for the whole run: the window and its renderer and where the game's
// data lies (the loop's timer is the core's deadline, scenes/game_timer.h). One of each,
// process-wide, like the Windows shell's globals.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

struct ShellState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool quitRequested = false;
    std::string assetDir;  // the pictures, sounds and font, ending in '/'
};
extern ShellState shell;

// Milliseconds on the loop's clock.
int64_t ShellNowMs();
