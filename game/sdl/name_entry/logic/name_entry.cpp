/*
 * Holds the rules of the name-entry screen: what each input does to the entry and what the screen
 * then says. Text events are joined by GatherTextPiece and EndTextPieces and judged by TypeText;
 * keys and controller buttons go through HandleInput and the mouse through Click, which both
 * answer with a command for the caller to carry out. The name is kept in code page 932, the
 * composition in UTF-8 until it is committed. Refusals and results leave an EntryMessage in the
 * entry, which EntryMessageLines turns into lines of text.
 */
#include "sdl/name_entry/logic/name_entry.h"

#include "cp932_bytes.h"
#include "files/name_limit.h"
#include "files/player_name.h"
#include "sdl/display/logic/text_layout.h"
#include "sdl/name_entry/logic/name_entry_layout.h"

namespace {

// The texts are written here in UTF-8 and shown in code page 932, the game's text path.
std::string Screen(const char* utf8) {
    std::string cp932;
    Utf8ToCp932(utf8, cp932);
    return cp932;
}

// Bytes of the UTF-8 sequence a byte starts (1 for a stray byte, so a walk always moves on).
size_t Utf8SequenceLength(unsigned char byte) {
    // 0xC0 and 0xC1 could only start overlong forms and 0xF5 upwards lies past Unicode's end, so
    // these count as stray, like continuation bytes.
    if (byte >= 0xF0 && byte <= 0xF4) {
        return 4;
    }
    if (byte >= 0xE0) {
        return byte <= 0xEF ? 3 : 1;
    }
    if (byte >= 0xC2) {
        return 2;
    }
    return 1;
}

// `at` must be the first byte of a character; from a trail byte the walk would fall out of step.
size_t Cp932CharacterLength(const std::string& text, size_t at) {
    return static_cast<size_t>(CharacterBytesAt(text.c_str() + at));
}

// PreviousFocus must stay the exact reverse of this ring: Left and Right in HandleInput use both
// to walk the buttons.
EntryFocus NextFocus(EntryFocus focus) {
    switch (focus) {
        case EntryFocus::FIELD:
            return EntryFocus::START;
        case EntryFocus::START:
            return EntryFocus::HELP;
        case EntryFocus::HELP:
            return EntryFocus::EXIT;
        case EntryFocus::EXIT:
            return EntryFocus::FIELD;
    }
    return EntryFocus::FIELD;
}

EntryFocus PreviousFocus(EntryFocus focus) {
    switch (focus) {
        case EntryFocus::FIELD:
            return EntryFocus::EXIT;
        case EntryFocus::START:
            return EntryFocus::FIELD;
        case EntryFocus::HELP:
            return EntryFocus::START;
        case EntryFocus::EXIT:
            return EntryFocus::HELP;
    }
    return EntryFocus::FIELD;
}

// The button's own work; the field's is Start, as the launcher's default button.
EntryCommand CommandOf(EntryFocus focus) {
    switch (focus) {
        case EntryFocus::FIELD:
        case EntryFocus::START:
            return EntryCommand::START;
        case EntryFocus::HELP:
            return EntryCommand::HELP;
        case EntryFocus::EXIT:
            return EntryCommand::EXIT;
    }
    return EntryCommand::NONE;
}

}  // namespace

// Lengthens the accepted start one character at a time and stops at the first that breaks the
// rule, so nothing behind it is taken. After 15 single bytes a double-byte character would make
// 17, so 15 are kept. The stored name must not be null.
NameEntry OpenNameEntry(const char* storedName) {
    NameEntry entry;
    const std::string stored = storedName;
    size_t at = 0;
    while (at < stored.size()) {
        const size_t length = Cp932CharacterLength(stored, at);
        const std::string longer = stored.substr(0, at + length);
        if (CheckNameBytes(longer.data(), longer.size(), NAME_TEXT_MAX) != NameCheck::FITS) {
            break;
        }
        at += length;
    }
    entry.name = stored.substr(0, at);
    return entry;
}

// The name changes only after every check has passed, so a refusal leaves it as it was. Empty text
// succeeds and leaves an earlier message standing.
bool TypeText(NameEntry& entry, const std::string& utf8) {
    if (utf8.empty()) {
        return true;
    }
    std::string typed;
    if (!Utf8ToCp932(utf8, typed)) {
        entry.message = EntryMessage::NOT_IN_CODE_PAGE;
        return false;
    }
    // The typed text is judged on its own first, so that a control character is named as such
    // even when the name is full.
    switch (CheckNameBytes(typed.data(), typed.size(), typed.size())) {
        case NameCheck::FITS:
        // The limit given here is the text's own length; the length that counts is the joined
        // name's, checked below.
        case NameCheck::TOO_LONG:
            break;
        case NameCheck::BROKEN_CHARACTER:
            entry.message = EntryMessage::NOT_IN_CODE_PAGE;
            return false;
        case NameCheck::CONTROL_CHARACTER:
            entry.message = EntryMessage::NOT_NAME_CHARACTER;
            return false;
    }
    // With 15 bytes in the name a double-byte character makes 17 and is refused, though a
    // single-byte letter would still fit.
    const std::string longer = entry.name + typed;
    if (CheckNameBytes(longer.data(), longer.size(), NAME_TEXT_MAX) != NameCheck::FITS) {
        entry.message = EntryMessage::TOO_LONG;
        return false;
    }
    entry.name = longer;
    entry.message = EntryMessage::NONE;
    return true;
}

void GatherTextPiece(NameEntry& entry, TextPieces& pieces, const std::string& piece) {
    if (piece.empty()) {
        return;
    }
    const size_t first = Utf8SequenceLength(static_cast<unsigned char>(piece[0]));
    // The piece before was full if this one's first character would not have fitted behind it.
    // After 29 bytes a three-byte character makes 32, past 31, so the commit goes on; after 28 it
    // makes 31, so a new commit begins.
    const bool continues = !pieces.text.empty() && pieces.lastPiece + first > TEXT_PIECE_BYTES;
    if (!continues) {
        EndTextPieces(entry, pieces);
    }
    pieces.text += piece;
    pieces.lastPiece = piece.size();
    // HandleInput ignores its inputs until this is empty.
    entry.composition.clear();
}

// Harmless when nothing is gathered. With the focus on a button the text is dropped, so call this
// before handling an input that may move the focus, or the commit is lost. A refusal shows only in
// the message TypeText leaves.
void EndTextPieces(NameEntry& entry, TextPieces& pieces) {
    if (!pieces.text.empty() && entry.focus == EntryFocus::FIELD) {
        TypeText(entry, pieces.text);
    }
    pieces = TextPieces();
}

// Walks from the start because a trail byte can look like a lead byte or a letter, so the last
// character cannot be told from the end. For a letter and a double-byte character `last` ends at 1
// and two bytes go. An empty name stays empty.
void EraseCharacter(NameEntry& entry) {
    size_t last = 0;
    size_t at = 0;
    while (at < entry.name.size()) {
        last = at;
        at += Cp932CharacterLength(entry.name, at);
    }
    entry.name.erase(last);
    entry.message = EntryMessage::NONE;
}

void SetComposition(NameEntry& entry, const std::string& utf8) {
    entry.composition = utf8;
}

EntryCommand HandleInput(NameEntry& entry, EntryInput input) {
    // This holds for the controller's inputs and QUIT too, until the composition is committed or
    // cleared.
    if (!entry.composition.empty()) {
        return EntryCommand::NONE;
    }
    const bool onButton = entry.focus != EntryFocus::FIELD;
    switch (input) {
        case EntryInput::TAB:
            entry.focus = NextFocus(entry.focus);
            break;
        case EntryInput::BACK_TAB:
            entry.focus = PreviousFocus(entry.focus);
            break;
        // The focus moves as between two rows, the field above the buttons: Up returns from any
        // button, Down enters the row at Start and does nothing within it.
        case EntryInput::UP:
            entry.focus = EntryFocus::FIELD;
            break;
        case EntryInput::DOWN:
            if (!onButton) {
                entry.focus = EntryFocus::START;
            }
            break;
        // Left and right walk the row of buttons without wrapping; the field has no caret to
        // move, the name being edited at its end only.
        case EntryInput::LEFT:
            if (onButton && entry.focus != EntryFocus::START) {
                entry.focus = PreviousFocus(entry.focus);
            }
            break;
        case EntryInput::RIGHT:
            if (onButton && entry.focus != EntryFocus::EXIT) {
                entry.focus = NextFocus(entry.focus);
            }
            break;
        case EntryInput::ACTIVATE:
            return CommandOf(entry.focus);
        case EntryInput::PRESS:
            // Space in the field must not start the game; it reaches the name as text.
            return onButton ? CommandOf(entry.focus) : EntryCommand::NONE;
        case EntryInput::BACKSPACE:
            if (!onButton) {
                EraseCharacter(entry);
            }
            break;
        // This and the two below work wherever the focus stands, and leave it there.
        case EntryInput::START:
            return EntryCommand::START;
        case EntryInput::HELP:
            return EntryCommand::HELP;
        case EntryInput::QUIT:
            return EntryCommand::EXIT;
    }
    return EntryCommand::NONE;
}

EntryCommand Click(NameEntry& entry, EntryFocus target) {
    if (target == EntryFocus::FIELD) {
        // A composition under way is left alone.
        entry.focus = target;
        return EntryCommand::NONE;
    }
    // Leaving the field ends the input method's turn: what it shows goes into the name, as the
    // player sees it there, and the keys are the screen's again. A click on Start must not start
    // with the name from before the composition.
    bool committed = true;
    if (!entry.composition.empty()) {
        const std::string composed = entry.composition;
        // Cleared even if the commit is then refused, so that it does not go on blocking
        // HandleInput.
        entry.composition.clear();
        // This asks for the focus from before the click, so the focus may move only afterwards.
        // With the focus on a button the composition is dropped, which does not count as a
        // refusal.
        committed = entry.focus != EntryFocus::FIELD || TypeText(entry, composed);
    }
    entry.focus = target;
    // A refused commit is told first; leaving needs no name.
    if (!committed && target != EntryFocus::EXIT) {
        // The focus has moved all the same and the composition is gone, so a second click carries
        // the command out with the name as it stands.
        return EntryCommand::NONE;
    }
    return CommandOf(target);
}

// `input` is left untouched when the answer is false.
bool PadEntryInput(PadButton button, EntryInput& input) {
    switch (button) {
        case PadButton::A:
            input = EntryInput::ACTIVATE;
            return true;
        case PadButton::B:
        case PadButton::BACK:
            input = EntryInput::QUIT;
            return true;
        case PadButton::START:
            input = EntryInput::START;
            return true;
        case PadButton::UP:
            input = EntryInput::UP;
            return true;
        case PadButton::DOWN:
            input = EntryInput::DOWN;
            return true;
        case PadButton::LEFT:
            input = EntryInput::LEFT;
            return true;
        case PadButton::RIGHT:
            input = EntryInput::RIGHT;
            return true;
        case PadButton::Y:
        case PadButton::OTHER:
            return false;
    }
    return false;
}

// An empty name is handed to `store` like any other. The pointer holds only while entry.name is
// unchanged.
bool StartFromEntry(NameEntry& entry, bool (*store)(const char* name)) {
    // Without the new name in the file the game would enter a result under an old one.
    if (!store(entry.name.c_str())) {
        entry.message = EntryMessage::NOT_STORED;
        return false;
    }
    entry.message = EntryMessage::NONE;
    return true;
}

// `opened` counts only when the manual was found. The path is kept in each case, but
// EntryMessageLines shows it only with the two failures.
void NoteManualResult(NameEntry& entry, bool manualFound, bool opened, const std::string& path) {
    entry.manualPath = path;
    if (!manualFound) {
        entry.message = EntryMessage::MANUAL_MISSING;
    } else {
        entry.message = opened ? EntryMessage::MANUAL_OPENING : EntryMessage::MANUAL_NOT_OPENED;
    }
}

std::vector<std::string> MessageLines(EntryMessage message) {
    std::vector<const char*> lines;
    switch (message) {
        case EntryMessage::NONE:
            break;
        case EntryMessage::NOT_IN_CODE_PAGE:
            lines = {"その文字は名前に使えません。",
                     "シフトJIS（コードページ932）にない文字です。"};
            break;
        case EntryMessage::TOO_LONG:
            lines = {"その文字はもう入りません。", "名前は16バイトまでです（全角文字は2バイト）。"};
            break;
        case EntryMessage::NOT_NAME_CHARACTER:
            lines = {"その文字は名前に使えません。"};
            break;
        case EntryMessage::NOT_STORED:
            // The launcher's message for the same failure.
            lines = {"名前をファイル「krm.ini」に保存できませんでした。",
                     "ファイルかフォルダーが書き込み禁止か、",
                     "ディスクがいっぱいになっていないか確かめてください。",
                     "ゲームは起動しませんでした。"};
            break;
        case EntryMessage::MANUAL_OPENING:
            lines = {"マニュアルをブラウザで開きます。"};
            break;
        case EntryMessage::MANUAL_MISSING:
            // The last line ends in a colon because EntryMessageLines sets the path under it. Each
            // line added here takes one from the path's room.
            lines = {"マニュアル「ケリモⅡ.html」が見つかりません。", "探した場所："};
            break;
        case EntryMessage::MANUAL_NOT_OPENED:
            lines = {"マニュアルをブラウザで開けませんでした。",
                     "ブラウザでこのファイルを開いてください："};
            break;
    }
    std::vector<std::string> screen;
    for (const char* line : lines) {
        screen.push_back(Screen(line));
    }
    return screen;
}

std::vector<std::string> EntryMessageLines(const NameEntry& entry) {
    std::vector<std::string> lines = MessageLines(entry.message);
    if (entry.message != EntryMessage::MANUAL_MISSING &&
        entry.message != EntryMessage::MANUAL_NOT_OPENED) {
        return lines;
    }
    // Were the plate 6 lines of 40 bytes, a message of two lines would leave the path 4 * 39 = 156
    // bytes.
    const auto lineBytes = static_cast<size_t>(ENTRY_MESSAGE_BYTES);
    // A line may end a byte short, where a double-byte character goes to the next.
    const size_t room = (static_cast<size_t>(ENTRY_MESSAGE_LINES) - lines.size()) * (lineBytes - 1);
    // Converted before it is measured, since the plate's width is counted in code page 932 bytes.
    std::string path = CompositionForScreen(entry.manualPath);
    if (path.size() > room) {
        // The end names the folder and the file; "…" says that the start is missing.
        const std::string ellipsis = Screen("…");
        // The cut moves on to the next start of a character, so that no double-byte character is
        // split. With 160 bytes, room for 156 and an ellipsis of 2, `from` is 6; if a character
        // covers bytes 5 and 6, the kept end begins at 7.
        size_t from = path.size() - (room - ellipsis.size());
        size_t at = 0;
        while (at < from) {
            at += Cp932CharacterLength(path, at);
        }
        path = ellipsis + path.substr(at);
    }
    size_t at = 0;
    while (at < path.size()) {
        size_t end = at;
        // A line must have room for a double-byte character, or `at` would stand still and the
        // loop never end.
        while (end < path.size() && end + Cp932CharacterLength(path, end) - at <= lineBytes) {
            end += Cp932CharacterLength(path, end);
        }
        lines.push_back(path.substr(at, end - at));
        at = end;
    }
    return lines;
}

// Converts character by character, so that one the code page lacks costs only itself. Control
// characters become '?' too, as CheckNameBytes refuses them; its limit is the character's own
// size, so the name's length plays no part.
std::string CompositionForScreen(const std::string& utf8) {
    std::string shown;
    size_t at = 0;
    while (at < utf8.size()) {
        const size_t length = Utf8SequenceLength(static_cast<unsigned char>(utf8[at]));
        std::string character;
        if (Utf8ToCp932(utf8.substr(at, length), character) &&
            CheckNameBytes(character.data(), character.size(), character.size()) ==
                NameCheck::FITS) {
            shown += character;
        } else {
            shown += '?';
        }
        // If the last sequence is cut short, this steps past the end and the loop stops.
        at += length;
    }
    return shown;
}

// Bytes are counted, not characters: two double-byte characters and a letter make 5.
std::string ByteCountText(const NameEntry& entry) {
    return std::to_string(entry.name.size()) + "/" + std::to_string(NAME_TEXT_MAX) +
           Screen("バイト");
}

// The texts do not depend on the entry, and each call converts them anew, so the result can be
// kept.
EntryTexts NameEntryTexts() {
    EntryTexts texts;
    texts.prompt = Screen("ユーザ名を入力してください");
    texts.start = Screen("起動");
    texts.help = Screen("ヘルプ");
    texts.exit = Screen("終了");
    texts.version = Screen("ケリモⅡ起動プログラム Version 1.0");
    texts.credit = Screen("(C) ケリモⅡ制作チーム");
    texts.keys = Screen("Tab・矢印：選択　Enter・A：決定　Esc・B：終了");
    return texts;
}
