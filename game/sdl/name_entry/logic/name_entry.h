// The name entry: the screen kerimo2 opens with when no --name is given, its counterpart of the
// launcher's dialog. What the player types, where the focus stands, what each input does and
// what the screen tells the player; free of SDL, tested on its own. The name keeps the launcher's
// rule (name_limit.h): at most 16 bytes of code page 932, whole characters, nothing changed
// behind the player's back: a text that cannot go in is refused whole, with a message.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "input/pad_map.h"

// The four places the focus can stand, in the order Tab visits them.
enum class EntryFocus { FIELD, START, HELP, EXIT };

// What the screen tells the player below the buttons.
enum class EntryMessage {
    NONE,
    NOT_IN_CODE_PAGE,    // a character code page 932 lacks was refused
    TOO_LONG,            // a character would have taken the name past 16 bytes
    NOT_NAME_CHARACTER,  // a control character was refused
    NOT_STORED,          // "krm.ini" could not be written; the game did not start
    MANUAL_OPENING,      // the manual was handed to the browser
    MANUAL_MISSING,      // the manual's file is not in the data folder; where it was looked for
    MANUAL_NOT_OPENED,   // the desktop could not open it; where the player finds it
};

struct NameEntry {
    std::string name;         // code page 932, whole characters, at most 16 bytes
    std::string composition;  // the input method's text not yet committed (UTF-8)
    EntryFocus focus = EntryFocus::FIELD;
    EntryMessage message = EntryMessage::NONE;
    std::string manualPath;  // the manual's file (UTF-8), told with the manual's messages
};

// The entry as it opens, with the name "krm.ini" gave (as the launcher reads it). Of a file
// someone else wrote, only the start that keeps the rule is taken: a line end or a cut character
// never reaches the box.
NameEntry OpenNameEntry(const char* storedName);

// Committed text from the keyboard or the input method (UTF-8). Taken whole, or refused whole
// with the message saying why; false when refused.
bool TypeText(NameEntry& entry, const std::string& utf8);
// SDL hands one commit of the input method over in pieces: text events of at most 31 bytes of
// UTF-8 each, cut between characters, queued one after the other. The pieces are joined again so
// that the commit is judged as the player made it, taken whole or refused whole with the message.
constexpr size_t TEXT_PIECE_BYTES = 31;
struct TextPieces {
    std::string text;      // the commit gathered so far (UTF-8)
    size_t lastPiece = 0;  // the bytes of its latest piece
};
// A text event's text. A piece continues the gathered commit only when the piece before it was
// full, that is when SDL had to cut there; otherwise the gathered commit is typed first. The
// input method's composition ends with its commit.
void GatherTextPiece(NameEntry& entry, TextPieces& pieces, const std::string& piece);
// Another event, or the end of the events queued together: the gathered commit is typed into the
// field, if the field has the focus.
void EndTextPieces(NameEntry& entry, TextPieces& pieces);
// Backspace: the last whole character goes, one byte or two.
void EraseCharacter(NameEntry& entry);
// The input method's text being composed, shown after the name until it is committed.
void SetComposition(NameEntry& entry, const std::string& utf8);

// The player's inputs, as the screen tells them apart.
enum class EntryInput {
    TAB,
    BACK_TAB,  // Shift+Tab
    UP,
    DOWN,
    LEFT,
    RIGHT,
    ACTIVATE,  // Return, keypad Enter, the controller's A: the focused button, Start from the field
    PRESS,     // Space: the focused button; in the field Space is text
    BACKSPACE,
    START,  // the controller's Start
    HELP,   // F1
    QUIT,   // Escape, the controller's B and Back
};

// What the shell must carry out after an input.
enum class EntryCommand { NONE, START, HELP, EXIT };

// Moves the focus, erases or names the command to carry out. While the input method composes,
// its keys are its own: they do nothing here.
EntryCommand HandleInput(NameEntry& entry, EntryInput input);
// A click on the field or a button: the focus goes there and a button does its work. A click
// away from the field commits what the input method composes, as a desktop text field does when
// it loses the focus; when that commit is refused, Start and Help wait and the message says why.
EntryCommand Click(NameEntry& entry, EntryFocus target);
// A controller's button as an input of the screen; false for one the screen does not use.
bool PadEntryInput(PadButton button, EntryInput& input);

// Start: stores the name through `store` (StorePlayerName, which writes "krm.ini"). True when
// the game may start; false, with the message set, when the file could not be written.
bool StartFromEntry(NameEntry& entry, bool (*store)(const char* name));
// Help: what became of handing the manual (its file, UTF-8) to the desktop.
void NoteManualResult(NameEntry& entry, bool manualFound, bool opened, const std::string& path);

// The message's lines, code page 932, each short enough for the plate; empty for none.
std::vector<std::string> MessageLines(EntryMessage message);
// The screen's message: its lines and, for the manual's failures, the manual's path under them,
// cut into lines of the plate's width (its start given up for "…" if it is too long).
std::vector<std::string> EntryMessageLines(const NameEntry& entry);
// The composition as the screen's text path shows it: code page 932, a character that code page
// lacks as '?'.
std::string CompositionForScreen(const std::string& utf8);
// "5/16バイト": the bytes the name takes of the 16, code page 932.
std::string ByteCountText(const NameEntry& entry);

// The screen's fixed texts, code page 932: the prompt, the buttons and the version lines, as the
// launcher's dialog and About box show them, and a line on the keys.
struct EntryTexts {
    std::string prompt;
    std::string start;
    std::string help;
    std::string exit;
    std::string version;
    std::string credit;
    std::string keys;  // the keys and the controller's buttons, at the plate's foot
};
EntryTexts NameEntryTexts();
