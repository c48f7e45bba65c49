// The key codes key_map.h mirrors are SDL's own: checked where SDL's header is at hand.
#include <SDL.h>

#include "input/key_map.h"

// Compares the mirrored codes with SDL's at compile time, so that a differing one stops the build
// and names its key instead of leaving that key unrecognised in the game.
static_assert(SDL_KEY_RETURN == SDLK_RETURN, "SDL key code of Return");
static_assert(SDL_KEY_ESCAPE == SDLK_ESCAPE, "SDL key code of Escape");
static_assert(SDL_KEY_SPACE == SDLK_SPACE, "SDL key code of Space");
static_assert(SDL_KEY_F1 == SDLK_F1, "SDL key code of F1");
static_assert(SDL_KEY_F11 == SDLK_F11, "SDL key code of F11");
static_assert(SDL_KEY_RIGHT == SDLK_RIGHT, "SDL key code of Right");
static_assert(SDL_KEY_LEFT == SDLK_LEFT, "SDL key code of Left");
static_assert(SDL_KEY_DOWN == SDLK_DOWN, "SDL key code of Down");
static_assert(SDL_KEY_UP == SDLK_UP, "SDL key code of Up");
static_assert(SDL_KEY_KP_ENTER == SDLK_KP_ENTER, "SDL key code of the keypad's Enter");
// KMOD_ALT joins the bits of left and right Alt.
static_assert(SDL_MOD_ALT == KMOD_ALT, "SDL's modifier bits of Alt");
