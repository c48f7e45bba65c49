// Which of the player's keys reach the scenes, and as which virtual-key code: one mapping for
// kerimo2 and the page. Written against the values of SDL's key codes (mirrored below, checked
// against SDL's own header where the native program is built; the page names its keys in them,
// web/input/logic/dom_keys.h), so the mapping stays free of SDL and is tested on its own.
#pragma once

#include <cstdint>

// SDL key codes (SDL_Keycode) and modifier bits (SDL_Keymod) that the game answers to.
constexpr int32_t SDL_KEY_RETURN = 13;
constexpr int32_t SDL_KEY_ESCAPE = 27;
constexpr int32_t SDL_KEY_SPACE = 32;
constexpr int32_t SDL_KEY_F1 = 0x4000003A;
constexpr int32_t SDL_KEY_F11 = 0x40000044;
constexpr int32_t SDL_KEY_RIGHT = 0x4000004F;
constexpr int32_t SDL_KEY_LEFT = 0x40000050;
constexpr int32_t SDL_KEY_DOWN = 0x40000051;
constexpr int32_t SDL_KEY_UP = 0x40000052;
constexpr int32_t SDL_KEY_KP_ENTER = 0x40000058;
constexpr uint16_t SDL_MOD_ALT = 0x0100 | 0x0200;  // left or right Alt

enum class KeyUse {
    NONE,               // no scene takes it
    SCENE_KEY,          // goes to the current scene as `virtualKey`
    TOGGLE_FULLSCREEN,  // Alt+Enter or F11: the window's business, no scene sees it
};

struct KeyAction {
    KeyUse use = KeyUse::NONE;
    int32_t virtualKey = 0;
};

// What a key press means. Repeats of a held key mean the same as its first press.
KeyAction MapKeyPress(int32_t sdlKey, uint16_t modifiers);
