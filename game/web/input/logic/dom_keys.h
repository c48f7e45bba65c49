// The page's keys: a DOM KeyboardEvent's `code` and `key` as the key codes the game's one key
// mapping (input/key_map.h) takes, so the page answers to the same keys as kerimo2.
#pragma once

#include <cstdint>

// The key code of the event, 0 for a key the game never takes. `key` names the key as the keyboard
// layout has it (as SDL's key codes do); `code` tells the keypad's Enter apart and stands in when
// `key` says nothing useful. Either may be null.
int32_t KeyCodeFromDom(const char* code, const char* key);

// The modifier bits the key mapping takes, from the event's Alt state.
uint16_t KeyModifiersFromDom(bool altKey);
