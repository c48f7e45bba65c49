// What the native shell keeps for the whole run: the window and its renderer, the loop's timer
// and where the game's data lies. One of each, process-wide, like the
// Windows shell's globals.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "sdl/program/logic/game_timer.h"

struct ShellState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    GameTimer timer;
    bool quitRequested = false;
    std::string assetDir;  // the pictures, sounds and font, ending in '/'
};
extern ShellState shell;

// Milliseconds on the loop's clock.
int64_t ShellNowMs();
