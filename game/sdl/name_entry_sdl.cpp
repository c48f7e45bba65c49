/*
 * Shows the screen where the player enters a name and runs it until the game is started or left.
 * RunNameEntry draws, sleeps until an event comes, then empties the queue before it draws again.
 * HandleEntryEvent turns events into changes of the one NameEntry or into an EntryCommand; Carry
 * acts on the command and gives the Outcome that keeps or ends the loop. The handlers change the
 * entry and the next pass shows it, with FollowFocus first matching text input to the focus.
 */
#include "name_entry_sdl.h"

#include <SDL.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "display_sdl.h"
#include "file_url.h"
#include "files/player_name.h"
#include "gamepad_sdl.h"
#include "key_map.h"
#include "name_entry.h"
#include "name_entry_layout.h"
#include "platform.h"
#include "scenes/game_context.h"
#include "scenes/text_colors.h"
#include "shell_state.h"

namespace {

// Colours, 0x00BBGGRR: the game's text inks, and the name entry's own. The plate and the strip of
// the picture are pure blue, the game's blue.
constexpr uint32_t PLATE_BLUE = INK_BLUE;
// Blue is the high byte, so 0x00FFFF is full green and red with no blue.
constexpr uint32_t YELLOW = 0x00FFFF;
constexpr uint32_t NAVY = 0x5A2010;
constexpr uint32_t PALE_BLUE = 0xFFDCC8;
constexpr uint32_t BUTTON_FACE = 0xC8F4FF;
constexpr uint32_t FOCUSED_FACE = 0x00D6FF;
constexpr uint32_t COMPOSING_INK = 0x8B0000;

constexpr const char* MANUAL_FILE = "ケリモⅡ.html";

// Counts bytes, which works because a double-byte character of code page 932 fills two 8-pixel
// cells: two bytes, 16 pixels. UTF-8 text would come out too wide, a kana's three bytes giving 24.
int32_t TextWidth(const std::string& cp932) {
    return static_cast<int32_t>(cp932.size()) * 8;
}

// Grows outward and leaves the inside of the box alone. The top and bottom bars take in the
// corners, the side bars only the box's own height. Around the field at (120, 232) with thickness
// 2, the top bar starts at (118, 230) and is 404 wide.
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
    // The shadow must come first: the face then covers all but 3 pixels at the right and 4 below,
    // and the 2-pixel rim leaves 1 and 2 of those in sight.
    FillScreenRect(box.x + 3, box.y + 4, box.width, box.height, NAVY);
    FillScreenRect(box.x, box.y, box.width, box.height, face);
    Frame(box, 2, NAVY);
    if (focused) {
        // Starts where the rim ends, 2 pixels out, and reaches to 5, over what the shadow still
        // showed.
        Frame({box.x - 2, box.y - 2, box.width + 4, box.height + 4}, 3, INK_WHITE);
    }
    // Centred across and one pixel above the middle. A 10-byte label is 80 wide, so on the start
    // button it begins at x 140, y 299. Above 15 bytes it would stick out of a 120-pixel button.
    DrawText(box.x + (box.width - TextWidth(label)) / 2, box.y + (box.height - 16) / 2 - 1,
             label.c_str(), INK_BLACK, face);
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
    int32_t end = ENTRY_FIELD_TEXT_X + TextWidth(entry.name);
    // The input method's text, in place and underlined, cut to what the field holds.
    std::string composing = CompositionForScreen(entry.composition);
    // The field holds 384 / 8 = 48 bytes, so a 10-byte name leaves 38 for the composition. The
    // subtraction is unsigned and relies on the name being no longer than the field's text.
    const size_t room = static_cast<size_t>(ENTRY_FIELD_TEXT_BYTES) - entry.name.size();
    if (composing.size() > room) {
        composing.resize(room);
    }
    if (!composing.empty()) {
        DrawText(end, ENTRY_FIELD_TEXT_Y, composing.c_str(), COMPOSING_INK, INK_WHITE);
        FillScreenRect(end, ENTRY_FIELD_TEXT_Y + 16, TextWidth(composing), 2, COMPOSING_INK);
        // Moves the caret behind the composition; without one it stands right after the name.
        end += TextWidth(composing);
    }
    if (focused) {
        FillScreenRect(end + 1, ENTRY_FIELD_TEXT_Y, 2, 16, INK_BLACK);
    }
}

void DrawEntry(const NameEntry& entry, const EntryTexts& texts) {
    WindowHandle window = gameContext.mainWindow;
    // Each drawing starts from the whole picture again, so a name that got shorter or a message
    // that went away leaves no remains.
    BlitBackground(window);
    DrawText(ENTRY_PROMPT_X, ENTRY_PROMPT_Y, texts.prompt.c_str(), INK_WHITE, PLATE_BLUE);
    DrawField(entry);
    const std::string count = ByteCountText(entry);
    // Right-aligned by taking the text's width off the edge: 5 bytes are 40 pixels, so they start
    // at 520 - 40 = 480.
    DrawText(ENTRY_COUNT_RIGHT - TextWidth(count), ENTRY_COUNT_Y, count.c_str(), PALE_BLUE,
             PLATE_BLUE);
    DrawButton(EntryFocus::START, texts.start, entry.focus == EntryFocus::START);
    DrawButton(EntryFocus::HELP, texts.help, entry.focus == EntryFocus::HELP);
    DrawButton(EntryFocus::EXIT, texts.exit, entry.focus == EntryFocus::EXIT);
    DrawText(ENTRY_HINT_X, ENTRY_HINT_Y, texts.keys.c_str(), PALE_BLUE, PLATE_BLUE);
    // Lines start at y 336, 352, 368 and 384; a fourth one ends at 400, just above the hint at
    // 402. A fifth would run into it.
    int32_t y = ENTRY_MESSAGE_Y;
    for (const std::string& line : MessageLines(entry.message)) {
        DrawText(ENTRY_MESSAGE_X, y, line.c_str(), YELLOW, PLATE_BLUE);
        y += 16;
    }
    DrawText(ENTRY_VERSION_X, ENTRY_VERSION_Y, texts.version.c_str(), INK_WHITE, PLATE_BLUE);
    DrawText(ENTRY_CREDIT_RIGHT - TextWidth(texts.credit), ENTRY_VERSION_Y, texts.credit.c_str(),
             INK_WHITE, PLATE_BLUE);
    Flip(window);
}

// Text input only while the field has the focus, so that the input method opens there and its
// window stands by the field.
void FollowFocus(const NameEntry& entry) {
    if (entry.focus != EntryFocus::FIELD) {
        // This runs on every pass of the loop, so text input is stopped or started only when its
        // state has to change.
        if (SDL_IsTextInputActive() == SDL_TRUE) {
            SDL_StopTextInput();
        }
        return;
    }
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The field is laid out in the renderer's logical pixels, but the input method wants window
    // coordinates. Converting two opposite corners takes in both scaling and borders: in a
    // 1280x960 window the box becomes (240, 464), 800 by 56.
    SDL_RenderLogicalToWindow(shell.renderer, static_cast<float>(ENTRY_FIELD.x),
                              static_cast<float>(ENTRY_FIELD.y), &left, &top);
    SDL_RenderLogicalToWindow(shell.renderer, static_cast<float>(ENTRY_FIELD.x + ENTRY_FIELD.width),
                              static_cast<float>(ENTRY_FIELD.y + ENTRY_FIELD.height), &right,
                              &bottom);
    SDL_Rect near = {left, top, right - left, bottom - top};
    // Set before text input starts, so the input method knows the place when it opens, and again
    // on every pass, since the window may have been resized.
    SDL_SetTextInputRect(&near);
    if (SDL_IsTextInputActive() == SDL_FALSE) {
        SDL_StartTextInput();
    }
}

// The opener is tried only for a file that can be read. NoteManualResult can thus tell a missing
// manual (false, false) from one that could not be opened (true, false).
void OpenManual(NameEntry& entry) {
    // Joined without a separator, so shell.assetDir has to end in a slash.
    const std::string path = shell.assetDir + MANUAL_FILE;
    const bool found = access(path.c_str(), R_OK) == 0;
    const bool opened = found && SDL_OpenURL(FileUrl(path).c_str()) == 0;
    NoteManualResult(entry, found, opened);
}

// Covers only the keys that steer the screen; typed characters arrive as SDL_TEXTINPUT instead.
// For other keys it returns false and leaves input unset, so callers may read input only after
// true.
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
        // Kept apart from Enter's ACTIVATE because Space is also a character: while text input is
        // on, SDL sends it as text too.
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

// STAY keeps the loop going; START makes RunNameEntry return true, LEAVE false.
enum class Outcome { STAY, START, LEAVE };

Outcome Carry(NameEntry& entry, EntryCommand command) {
    switch (command) {
        case EntryCommand::NONE:
            break;
        case EntryCommand::START:
            // StorePlayerName is handed over as the function that saves the name. When
            // StartFromEntry returns false the screen stays open, and the next drawing shows what
            // the entry then holds.
            if (StartFromEntry(entry, StorePlayerName)) {
                return Outcome::START;
            }
            break;
        case EntryCommand::HELP:
            OpenManual(entry);
            break;
        case EntryCommand::EXIT:
            return Outcome::LEAVE;
    }
    return Outcome::STAY;
}

// Outlives single events, since a click is a press and a later release. The part means something
// only while pressed is true.
struct Mouse {
    bool pressed = false;
    EntryFocus part = EntryFocus::FIELD;  // where the left button went down
};

Outcome HandleEntryEvent(NameEntry& entry, Mouse& mouse, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return Outcome::LEAVE;
        case SDL_TEXTINPUT:
            // The committed text takes the composition's place; left standing, the composition
            // would be shown behind the name that now contains it.
            SetComposition(entry, "");
            // Text still queued from before the focus left the field is dropped.
            if (entry.focus == EntryFocus::FIELD) {
                TypeText(entry, event.text.text);
            }
            break;
        case SDL_TEXTEDITING:
            SetComposition(entry, event.edit.text);
            break;
        case SDL_TEXTEDITING_EXT:
            SetComposition(entry, event.editExt.text != nullptr ? event.editExt.text : "");
            // SDL allocates this text for the receiver of the event, so it is freed here, once it
            // has been used. SDL_free accepts null.
            SDL_free(event.editExt.text);
            break;
        case SDL_KEYDOWN: {
            // Asked before KeyInput, so that a key press which toggles fullscreen does not also
            // act on the entry.
            const KeyAction action = MapKeyPress(event.key.keysym.sym, event.key.keysym.mod);
            if (action.use == KeyUse::TOGGLE_FULLSCREEN) {
                // Repeats of a held key are swallowed, or the window would flip back and forth.
                if (event.key.repeat == 0) {
                    ToggleFullscreen();
                }
                break;
            }
            EntryInput input;
            if (KeyInput(event.key.keysym, input)) {
                return Carry(entry, HandleInput(entry, input));
            }
            break;
        }
        // A button works when the mouse is let go over the one it went down on, as buttons do.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                mouse.pressed = EntryPartAt(event.button.x, event.button.y, mouse.part);
                // The field takes the focus on the press itself; clearing pressed makes the
                // release that follows do nothing.
                if (mouse.pressed && mouse.part == EntryFocus::FIELD) {
                    Click(entry, EntryFocus::FIELD);
                    mouse.pressed = false;
                }
            }
            break;
        case SDL_MOUSEBUTTONUP: {
            EntryFocus part;
            // The order matters: part has no value until EntryPartAt returns true. A press at
            // (130, 300) on start let go at (270, 300) over help does nothing.
            if (event.button.button == SDL_BUTTON_LEFT && mouse.pressed &&
                EntryPartAt(event.button.x, event.button.y, part) && part == mouse.part) {
                mouse.pressed = false;
                return Carry(entry, Click(entry, part));
            }
            // Letting go of another mouse button also cancels the press.
            mouse.pressed = false;
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN: {
            EntryInput input;
            // Controller buttons become the same EntryInput values as keys and go through the same
            // HandleInput.
            if (PadEntryInput(PadButtonOf(event.cbutton.button), input)) {
                return Carry(entry, HandleInput(entry, input));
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
    // Zeroed, so it reads as an empty name if nothing is put into it.
    char stored[NAME_FIELD_SIZE] = {};
    LoadPlayerName(stored);
    NameEntry entry = OpenNameEntry(stored);
    const EntryTexts texts = NameEntryTexts();
    if (LoadBitmapResource(gameContext.mainWindow, BackgroundSurface(), "BNAME") == 0) {
        return false;
    }
    // Compositions longer than the plain event's 32 bytes arrive whole.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    Mouse mouse;
    Outcome outcome = Outcome::STAY;
    // A quit request ends the loop with the outcome still at STAY, which returns false like
    // leaving.
    while (outcome == Outcome::STAY && !shell.quitRequested) {
        FollowFocus(entry);
        // A window that is not visible is not drawn, but its events are still handled.
        if (WindowVisible()) {
            DrawEntry(entry, texts);
        }
        SDL_Event event;
        // Sleeps until something happens, as nothing here moves by itself. Zero means SDL failed
        // to wait, and the screen ends as if left.
        if (SDL_WaitEvent(&event) == 0) {
            break;
        }
        outcome = HandleEntryEvent(entry, mouse, event);
        // A burst of typing costs one drawing. Once the outcome is settled, the remaining events
        // stay in the queue.
        while (outcome == Outcome::STAY && SDL_PollEvent(&event) != 0) {
            outcome = HandleEntryEvent(entry, mouse, event);
        }
    }
    // The field may still have the focus here, so text input is ended on every way out of the
    // loop.
    SDL_StopTextInput();
    return outcome == Outcome::START;
}
