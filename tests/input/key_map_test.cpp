// The keys of kerimo2 and the page: which reach the scenes, as which virtual-key code, and which
// belong to the window.
#include <gtest/gtest.h>

#include "input/key_map.h"
#include "scenes/virtual_keys.h"

namespace {

TEST(KeyMap, TheGameKeysReachTheScenesAsTheirVirtualKeyCodes) {
    struct Case {
        int32_t sdlKey;
        int32_t virtualKey;
    };
    const Case cases[] = {
        {SDL_KEY_LEFT, KEY_LEFT},     {SDL_KEY_UP, KEY_UP},         {SDL_KEY_RIGHT, KEY_RIGHT},
        {SDL_KEY_DOWN, KEY_DOWN},     {SDL_KEY_RETURN, KEY_RETURN}, {SDL_KEY_KP_ENTER, KEY_RETURN},
        {SDL_KEY_ESCAPE, KEY_ESCAPE}, {SDL_KEY_SPACE, KEY_SPACE},   {SDL_KEY_F1, KEY_F1},
    };
    for (const Case& c : cases) {
        const KeyAction action = MapKeyPress(c.sdlKey, 0);
        EXPECT_EQ(action.use, KeyUse::SCENE_KEY) << "SDL key " << std::hex << c.sdlKey;
        EXPECT_EQ(action.virtualKey, c.virtualKey) << "SDL key " << std::hex << c.sdlKey;
        // Shift, Control or Num Lock held change nothing.
        EXPECT_EQ(MapKeyPress(c.sdlKey, 0x0001 | 0x0040 | 0x1000).virtualKey, c.virtualKey);
    }
}

TEST(KeyMap, OtherKeysReachNoScene) {
    // 'a', Tab, Backspace, F2, F10, keypad 8, left Shift.
    for (int32_t key : {0x61, 0x09, 0x08, 0x4000003B, 0x40000043, 0x40000060, 0x400000E1}) {
        EXPECT_EQ(MapKeyPress(key, 0).use, KeyUse::NONE) << std::hex << key;
    }
}

TEST(KeyMap, AltEnterAndF11ToggleFullscreenAndNoOtherAltKeyReachesAScene) {
    const uint16_t leftAlt = 0x0100;
    const uint16_t rightAlt = 0x0200;
    EXPECT_EQ(MapKeyPress(SDL_KEY_F11, 0).use, KeyUse::TOGGLE_FULLSCREEN);
    EXPECT_EQ(MapKeyPress(SDL_KEY_RETURN, leftAlt).use, KeyUse::TOGGLE_FULLSCREEN);
    EXPECT_EQ(MapKeyPress(SDL_KEY_KP_ENTER, rightAlt).use, KeyUse::TOGGLE_FULLSCREEN);
    // As on Windows, a key pressed with Alt is the system's: Alt+Up does not turn the trio.
    EXPECT_EQ(MapKeyPress(SDL_KEY_UP, leftAlt).use, KeyUse::NONE);
    EXPECT_EQ(MapKeyPress(SDL_KEY_ESCAPE, rightAlt).use, KeyUse::NONE);
}

}  // namespace
