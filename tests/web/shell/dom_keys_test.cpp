// The page's keys reach the scenes as kerimo2's do, through the one key mapping.
#include "web/input/logic/dom_keys.h"

#include <gtest/gtest.h>

#include "input/key_map.h"
#include "scenes/virtual_keys.h"

namespace {

TEST(DomKeys, TheGameKeysOfAKeyboardEventReachTheScenes) {
    struct Case {
        const char* code;
        const char* key;
        int32_t virtualKey;
    };
    const Case cases[] = {
        {"ArrowLeft", "ArrowLeft", KEY_LEFT},
        {"ArrowUp", "ArrowUp", KEY_UP},
        {"ArrowRight", "ArrowRight", KEY_RIGHT},
        {"ArrowDown", "ArrowDown", KEY_DOWN},
        {"Enter", "Enter", KEY_RETURN},
        {"NumpadEnter", "Enter", KEY_RETURN},
        {"Escape", "Escape", KEY_ESCAPE},
        {"Space", " ", KEY_SPACE},
        {"F1", "F1", KEY_F1},
        // Older browsers' names.
        {"", "Left", KEY_LEFT},
        {"", "Esc", KEY_ESCAPE},
        {"", "Spacebar", KEY_SPACE},
        // No useful `key`: the key's place.
        {"Space", "Unidentified", KEY_SPACE},
        {"ArrowDown", "", KEY_DOWN},
        {"Enter", nullptr, KEY_RETURN},
    };
    for (const Case& c : cases) {
        const KeyAction action =
            MapKeyPress(KeyCodeFromDom(c.code, c.key), KeyModifiersFromDom(false));
        EXPECT_EQ(action.use, KeyUse::SCENE_KEY) << c.code << " " << (c.key ? c.key : "null");
        EXPECT_EQ(action.virtualKey, c.virtualKey) << c.code << " " << (c.key ? c.key : "null");
    }
}

TEST(DomKeys, OtherKeysReachNoScene) {
    struct Case {
        const char* code;
        const char* key;
    };
    // A key named by its layout goes by that name: on a layout where the space bar's place types
    // another character, it is not the game's space.
    const Case cases[] = {{"KeyA", "a"}, {"Tab", "Tab"},     {"Space", "x"},        {"F2", "F2"},
                          {"", ""},      {nullptr, nullptr}, {"ShiftLeft", "Shift"}};
    for (const Case& c : cases) {
        EXPECT_EQ(MapKeyPress(KeyCodeFromDom(c.code, c.key), 0).use, KeyUse::NONE)
            << (c.code ? c.code : "null") << " " << (c.key ? c.key : "null");
    }
}

TEST(DomKeys, AltEnterAndF11AreFullScreenAndNoScenesKey) {
    const struct {
        const char* code;
        const char* key;
        bool alt;
    } cases[] = {{"Enter", "Enter", true},
                 {"NumpadEnter", "Enter", true},
                 {"F11", "F11", false},
                 {"F11", "F11", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(MapKeyPress(KeyCodeFromDom(c.code, c.key), KeyModifiersFromDom(c.alt)).use,
                  KeyUse::TOGGLE_FULLSCREEN)
            << c.code << (c.alt ? " with Alt" : "");
    }
    EXPECT_EQ(MapKeyPress(KeyCodeFromDom("Enter", "Enter"), KeyModifiersFromDom(false)).use,
              KeyUse::SCENE_KEY);
}

}  // namespace
