#include "sdl/name_entry/name_entry_sdl.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display/text_grid.h"
#include "files/player_name.h"
#include "input/key_map.h"
#include "platform.h"
#include "sdl/display/display_sdl.h"
#include "sdl/input/gamepad_sdl.h"
#include "sdl/name_entry/logic/file_url.h"
#include "sdl/name_entry/logic/name_entry.h"
#include "sdl/name_entry/logic/name_entry_layout.h"
#include "sdl/program/shell_state.h"
#include "text_colors.h"

namespace {

// Colours, 0x00BBGGRR: the game's text inks, and the name entry's own. The plate and the strip of
// the picture are pure blue, the game's blue.
constexpr uint32_t PLATE_BLUE = INK_BLUE;
constexpr uint32_t YELLOW = 0x00FFFF;
constexpr uint32_t NAVY = 0x5A2010;
constexpr uint32_t PALE_BLUE = 0xFFDCC8;
constexpr uint32_t BUTTON_FACE = 0xC8F4FF;
constexpr uint32_t FOCUSED_FACE = 0x00D6FF;
constexpr uint32_t COMPOSING_INK = 0x8B0000;

constexpr const char* MANUAL_FILE = "ケリモⅡ.html";

int32_t TextWidth(const std::string& cp932) {
    return static_cast<int32_t>(cp932.size()) * SINGLE_BYTE_WIDTH;
}

void Frame(const EntryBox& box, int32_t thickness, uint32_t colour) {
    FillScreenRect(box.x - thickness, box.y - thickness, box.width + 2 * thickness, thickness,
                   colour);
    FillScreenRect(box.x - thickness, box.y + box.height, box.width + 2 * thickness, thickness,
                   colour);
    FillScreenRect(box.x - thickness, box.y, thickness, box.height, colour);
    FillScreenRect(box.x + box.width, box.y, thickness, box.height, colour);
}

// A button: a face with a dark rim and a shadow; the focused one yellow in a white ring, which
// shows also to those who cannot tell the colours apart.
void DrawButton(EntryFocus part, const std::string& label, bool focused) {
    const EntryBox box = EntryPartBox(part);
    const uint32_t face = focused ? FOCUSED_FACE : BUTTON_FACE;
    FillScreenRect(box.x + 3, box.y + 4, box.width, box.height, NAVY);
    FillScreenRect(box.x, box.y, box.width, box.height, face);
    Frame(box, 2, NAVY);
    if (focused) {
        Frame({box.x - 2, box.y - 2, box.width + 4, box.height + 4}, 3, INK_WHITE);
    }
    DrawText(box.x + (box.width - TextWidth(label)) / 2,
             box.y + (box.height - TEXT_BOX_HEIGHT) / 2 - 1, label.c_str(), INK_BLACK, face);
}

void DrawField(const NameEntry& entry) {
    const bool focused = entry.focus == EntryFocus::FIELD;
    if (focused) {
        Frame({ENTRY_FIELD.x - 2, ENTRY_FIELD.y - 2, ENTRY_FIELD.width + 4, ENTRY_FIELD.height + 4},
              3, YELLOW);
    }
    FillScreenRect(ENTRY_FIELD.x, ENTRY_FIELD.y, ENTRY_FIELD.width, ENTRY_FIELD.height, INK_WHITE);
    Frame(ENTRY_FIELD, 2, NAVY);
    DrawText(ENTRY_FIELD_TEXT_X, ENTRY_FIELD_TEXT_Y, entry.name.c_str(), INK_BLACK, INK_WHITE);
    // The input method's text, in place and underlined, cut to what the field holds.
    const int32_t end = ENTRY_FIELD_TEXT_X + TextWidth(entry.name);
    const std::string composing = ShownComposition(entry);
    if (!composing.empty()) {
        DrawText(end, ENTRY_FIELD_TEXT_Y, composing.c_str(), COMPOSING_INK, INK_WHITE);
        FillScreenRect(end, ENTRY_FIELD_TEXT_Y + TEXT_BOX_HEIGHT, TextWidth(composing), 2,
                       COMPOSING_INK);
    }
    if (focused) {
        const EntryBox caret = EntryCaretBox(entry);
        FillScreenRect(caret.x, caret.y, caret.width, TEXT_BOX_HEIGHT, INK_BLACK);
    }
}

void DrawEntry(const NameEntry& entry, const EntryTexts& texts) {
    WindowHandle window = reinterpret_cast<WindowHandle>(shell.window);
    BlitBackground(window);
    DrawText(ENTRY_PROMPT_X, ENTRY_PROMPT_Y, texts.prompt.c_str(), INK_WHITE, PLATE_BLUE);
    DrawField(entry);
    const std::string count = ByteCountText(entry);
    DrawText(ENTRY_COUNT_RIGHT - TextWidth(count), ENTRY_COUNT_Y, count.c_str(), PALE_BLUE,
             PLATE_BLUE);
    DrawButton(EntryFocus::START, texts.start, entry.focus == EntryFocus::START);
    DrawButton(EntryFocus::HELP, texts.help, entry.focus == EntryFocus::HELP);
    DrawButton(EntryFocus::EXIT, texts.exit, entry.focus == EntryFocus::EXIT);
    DrawText(ENTRY_HINT_X, ENTRY_HINT_Y, texts.keys.c_str(), PALE_BLUE, PLATE_BLUE);
    int32_t y = ENTRY_MESSAGE_Y;
    for (const std::string& line : EntryMessageLines(entry)) {
        DrawText(ENTRY_MESSAGE_X, y, line.c_str(), YELLOW, PLATE_BLUE);
        y += TEXT_BOX_HEIGHT;
    }
    DrawText(ENTRY_VERSION_X, ENTRY_VERSION_Y, texts.version.c_str(), INK_WHITE, PLATE_BLUE);
    DrawText(ENTRY_CREDIT_RIGHT - TextWidth(texts.credit), ENTRY_VERSION_Y, texts.credit.c_str(),
             INK_WHITE, PLATE_BLUE);
    Flip(window);
}

// Text input only while the field has the focus, so that the input method opens there, its
// window under the caret (told again whenever the caret has moved).
void FollowFocus(const NameEntry& entry, SDL_Rect& told) {
    if (entry.focus != EntryFocus::FIELD) {
        if (SDL_IsTextInputActive() == SDL_TRUE) {
            SDL_StopTextInput();
        }
        told = SDL_Rect{};
        return;
    }
    const EntryBox caret = EntryCaretBox(entry);
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    SDL_RenderLogicalToWindow(shell.renderer, static_cast<float>(caret.x),
                              static_cast<float>(caret.y), &left, &top);
    SDL_RenderLogicalToWindow(shell.renderer, static_cast<float>(caret.x + caret.width),
                              static_cast<float>(caret.y + caret.height), &right, &bottom);
    SDL_Rect near = {left, top, right - left, bottom - top};
    if (SDL_IsTextInputActive() == SDL_FALSE) {
        SDL_StartTextInput();
        told = SDL_Rect{};
    }
    if (near.x != told.x || near.y != told.y || near.w != told.w || near.h != told.h) {
        SDL_SetTextInputRect(&near);
        told = near;
    }
}

// The desktop's opener, started by Help: watched while the screen goes on, so that the player is
// told when it fails. xdg-open hands the file to the browser and ends; one that has not ended
// after a while is taken to have the browser in hand.
struct ManualOpener {
    pid_t pid = -1;
    Uint32 startedAt = 0;
    bool watched = false;  // the screen waits on it for no longer than WATCH_MS
};
constexpr Uint32 WATCH_MS = 10000;
constexpr int LOOK_EVERY_MS = 50;

void OpenManual(NameEntry& entry, ManualOpener& opener) {
    const std::string path = shell.assetDir + MANUAL_FILE;
    if (access(path.c_str(), R_OK) != 0) {
        NoteManualResult(entry, false, false, path);
        return;
    }
    if (opener.pid > 0 && CheckOpener(opener.pid) == OpenerState::RUNNING) {
        // One opener at a time; the one before is still at work.
        NoteManualResult(entry, true, true, path);
        return;
    }
    opener = ManualOpener();
    const bool started = StartOpener("xdg-open", FileUrl(path), opener.pid);
    if (started) {
        opener.startedAt = SDL_GetTicks();
        opener.watched = true;
    } else {
        opener.pid = -1;
    }
    NoteManualResult(entry, true, started, path);
    if (!started) {
        std::fprintf(stderr, "kerimo2: the manual could not be opened (no xdg-open): %s\n",
                     path.c_str());
    }
}

// Whether the opener has ended, and how; a failure is told on the screen.
void FollowOpener(NameEntry& entry, ManualOpener& opener) {
    if (opener.pid <= 0) {
        return;
    }
    const OpenerState state = CheckOpener(opener.pid);
    if (state == OpenerState::RUNNING) {
        if (opener.watched && SDL_GetTicks() - opener.startedAt >= WATCH_MS) {
            opener.watched = false;
        }
        return;
    }
    if (state == OpenerState::FAILED) {
        const std::string path = shell.assetDir + MANUAL_FILE;
        NoteManualResult(entry, true, false, path);
        std::fprintf(stderr, "kerimo2: the manual could not be opened (xdg-open failed): %s\n",
                     path.c_str());
    }
    opener = ManualOpener();
}

bool KeyInput(const SDL_Keysym& key, EntryInput& input) {
    switch (key.sym) {
        case SDLK_TAB:
            input = (key.mod & KMOD_SHIFT) != 0 ? EntryInput::BACK_TAB : EntryInput::TAB;
            return true;
        case SDLK_UP:
            input = EntryInput::UP;
            return true;
        case SDLK_DOWN:
            input = EntryInput::DOWN;
            return true;
        case SDLK_LEFT:
            input = EntryInput::LEFT;
            return true;
        case SDLK_RIGHT:
            input = EntryInput::RIGHT;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            input = EntryInput::ACTIVATE;
            return true;
        case SDLK_SPACE:
            input = EntryInput::PRESS;
            return true;
        case SDLK_BACKSPACE:
            input = EntryInput::BACKSPACE;
            return true;
        case SDLK_F1:
            input = EntryInput::HELP;
            return true;
        case SDLK_ESCAPE:
            input = EntryInput::QUIT;
            return true;
        default:
            return false;
    }
}

enum class Outcome { STAY, START, LEAVE };

Outcome Carry(NameEntry& entry, ManualOpener& opener, EntryCommand command) {
    switch (command) {
        case EntryCommand::NONE:
            break;
        case EntryCommand::START:
            if (StartFromEntry(entry, StorePlayerName)) {
                return Outcome::START;
            }
            break;
        case EntryCommand::HELP:
            OpenManual(entry, opener);
            break;
        case EntryCommand::EXIT:
            return Outcome::LEAVE;
    }
    return Outcome::STAY;
}

struct Mouse {
    bool pressed = false;
    EntryFocus part = EntryFocus::FIELD;  // where the left button went down
};

// What the screen keeps between events.
struct EntryState {
    NameEntry entry;
    Mouse mouse;
    TextPieces pieces;
    ManualOpener opener;
};

Outcome HandleEntryEvent(EntryState& state, const SDL_Event& event) {
    NameEntry& entry = state.entry;
    Mouse& mouse = state.mouse;
    // The pieces of one commit come one after the other: any other event ends it.
    if (event.type == SDL_TEXTINPUT) {
        GatherTextPiece(entry, state.pieces, event.text.text);
        return Outcome::STAY;
    }
    EndTextPieces(entry, state.pieces);
    switch (event.type) {
        case SDL_QUIT:
            return Outcome::LEAVE;
        case SDL_TEXTEDITING:
            SetComposition(entry, event.edit.text);
            break;
        case SDL_TEXTEDITING_EXT:
            SetComposition(entry, event.editExt.text != nullptr ? event.editExt.text : "");
            SDL_free(event.editExt.text);
            break;
        case SDL_KEYDOWN: {
            const KeyAction action = MapKeyPress(event.key.keysym.sym, event.key.keysym.mod);
            if (action.use == KeyUse::TOGGLE_FULLSCREEN) {
                if (event.key.repeat == 0) {
                    ToggleFullscreen();
                }
                break;
            }
            EntryInput input;
            if (KeyInput(event.key.keysym, input)) {
                return Carry(entry, state.opener, HandleInput(entry, input));
            }
            break;
        }
        // A button works when the mouse is let go over the one it went down on, as buttons do.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                mouse.pressed = EntryPartAt(event.button.x, event.button.y, mouse.part);
                if (mouse.pressed && mouse.part == EntryFocus::FIELD) {
                    Click(entry, EntryFocus::FIELD);
                    mouse.pressed = false;
                }
            }
            break;
        case SDL_MOUSEBUTTONUP: {
            EntryFocus part;
            if (event.button.button == SDL_BUTTON_LEFT && mouse.pressed &&
                EntryPartAt(event.button.x, event.button.y, part) && part == mouse.part) {
                mouse.pressed = false;
                return Carry(entry, state.opener, Click(entry, part));
            }
            mouse.pressed = false;
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN: {
            EntryInput input;
            if (PadEntryInput(PadButtonOf(event.cbutton.button), input)) {
                return Carry(entry, state.opener, HandleInput(entry, input));
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            HandleGamepadEvent(event);
            break;
        default:
            break;
    }
    return Outcome::STAY;
}

}  // namespace

bool RunNameEntry() {
    char stored[NAME_FIELD_SIZE] = {};
    LoadPlayerName(stored);
    EntryState state;
    state.entry = OpenNameEntry(stored);
    const EntryTexts texts = NameEntryTexts();
    if (LoadBitmapResource(reinterpret_cast<WindowHandle>(shell.window), BackgroundSurface(),
                           "BNAME") == 0) {
        return false;
    }
    // Compositions longer than the plain event's 32 bytes arrive whole.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_Rect told = {};
    bool redraw = true;
    Outcome outcome = Outcome::STAY;
    while (outcome == Outcome::STAY && !shell.quitRequested) {
        if (redraw) {
            FollowFocus(state.entry, told);
            if (WindowVisible()) {
                DrawEntry(state.entry, texts);
            }
        }
        redraw = true;
        SDL_Event event;
        // SDL reads the input method's messages (D-Bus) only when it looks for events, not while
        // it waits on the X server: a commit made in the input method's own window, a candidate
        // clicked, would wait for the next key or move of the mouse.
        if (state.opener.watched || SDL_IsTextInputActive() == SDL_TRUE) {
            if (SDL_WaitEventTimeout(&event, LOOK_EVERY_MS) == 0) {
                const EntryMessage before = state.entry.message;
                FollowOpener(state.entry, state.opener);
                redraw = state.entry.message != before;
                continue;
            }
        } else if (SDL_WaitEvent(&event) == 0) {
            break;
        }
        // Everything queued now is handled before the screen is drawn again.
        outcome = HandleEntryEvent(state, event);
        while (outcome == Outcome::STAY && SDL_PollEvent(&event) != 0) {
            outcome = HandleEntryEvent(state, event);
        }
        EndTextPieces(state.entry, state.pieces);
        FollowOpener(state.entry, state.opener);
    }
    SDL_StopTextInput();
    return outcome == Outcome::START;
}
