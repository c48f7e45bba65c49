#include "web/input/logic/dom_keys.h"

#include <cstring>

#include "input/key_map.h"

namespace {

struct NamedKey {
    const char* name;
    int32_t keyCode;
};

// The key's names as browsers give them in `key` (older ones in brackets' place: "Esc", "Left",
// "Spacebar") and in `code`.
constexpr NamedKey NAMED_KEYS[] = {
    {"Enter", SDL_KEY_RETURN},
    {"Escape", SDL_KEY_ESCAPE},
    {"Esc", SDL_KEY_ESCAPE},
    {" ", SDL_KEY_SPACE},
    {"Spacebar", SDL_KEY_SPACE},
    {"Space", SDL_KEY_SPACE},
    {"F1", SDL_KEY_F1},
    {"F11", SDL_KEY_F11},
    {"ArrowLeft", SDL_KEY_LEFT},
    {"Left", SDL_KEY_LEFT},
    {"ArrowUp", SDL_KEY_UP},
    {"Up", SDL_KEY_UP},
    {"ArrowRight", SDL_KEY_RIGHT},
    {"Right", SDL_KEY_RIGHT},
    {"ArrowDown", SDL_KEY_DOWN},
    {"Down", SDL_KEY_DOWN},
};

int32_t KeyCodeNamed(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    for (const NamedKey& named : NAMED_KEYS) {
        if (std::strcmp(named.name, name) == 0) {
            return named.keyCode;
        }
    }
    return 0;
}

}  // namespace

int32_t KeyCodeFromDom(const char* code, const char* key) {
    if (code != nullptr && std::strcmp(code, "NumpadEnter") == 0) {
        return SDL_KEY_KP_ENTER;
    }
    const int32_t byKey = KeyCodeNamed(key);
    if (byKey != 0) {
        return byKey;
    }
    // Without a useful `key` (empty, "Unidentified"), the key's place on the keyboard.
    if (key == nullptr || key[0] == '\0' || std::strcmp(key, "Unidentified") == 0) {
        return KeyCodeNamed(code);
    }
    return 0;
}

uint16_t KeyModifiersFromDom(bool altKey) {
    return altKey ? SDL_MOD_ALT : 0;
}
