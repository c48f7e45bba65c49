/*
 * Turns a key code and its modifier bits into an action by tests whose order matters. F11 comes
 * first and so works with or without Alt; Alt then claims every other key, and only what is left
 * is matched against the scene keys.
 */
#include "input/key_map.h"

#include "scenes/virtual_keys.h"

KeyAction MapKeyPress(int32_t sdlKey, uint16_t modifiers) {
    if (sdlKey == SDL_KEY_F11) {
        return {KeyUse::TOGGLE_FULLSCREEN, 0};
    }
    // With Alt held a key is the system's, as on Windows, where it reaches no scene.
    if ((modifiers & SDL_MOD_ALT) != 0) {
        const bool enter = sdlKey == SDL_KEY_RETURN || sdlKey == SDL_KEY_KP_ENTER;
        return {enter ? KeyUse::TOGGLE_FULLSCREEN : KeyUse::NONE, 0};
    }
    // Other modifiers are not looked at: Shift+Left is still KEY_LEFT. A key without a case gets
    // KeyAction's defaults, NONE and 0.
    switch (sdlKey) {
        case SDL_KEY_RETURN:
        case SDL_KEY_KP_ENTER:
            return {KeyUse::SCENE_KEY, KEY_RETURN};
        case SDL_KEY_ESCAPE:
            return {KeyUse::SCENE_KEY, KEY_ESCAPE};
        case SDL_KEY_SPACE:
            return {KeyUse::SCENE_KEY, KEY_SPACE};
        case SDL_KEY_LEFT:
            return {KeyUse::SCENE_KEY, KEY_LEFT};
        case SDL_KEY_UP:
            return {KeyUse::SCENE_KEY, KEY_UP};
        case SDL_KEY_RIGHT:
            return {KeyUse::SCENE_KEY, KEY_RIGHT};
        case SDL_KEY_DOWN:
            return {KeyUse::SCENE_KEY, KEY_DOWN};
        case SDL_KEY_F1:
            return {KeyUse::SCENE_KEY, KEY_F1};
        default:
            return {};
    }
}
