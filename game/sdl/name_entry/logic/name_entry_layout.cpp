/*
 * Works out where the parts of the name-entry screen lie, which of them a point hits, how much of
 * the composition fits the field and where the caret stands behind it. Text is measured in code
 * page 932 bytes, each 8 units wide.
 */
#include "sdl/name_entry/logic/name_entry_layout.h"

#include "cp932_bytes.h"

namespace {

// The right and bottom edges lie outside, so boxes that touch share no point.
bool Inside(const EntryBox& box, int32_t x, int32_t y) {
    return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

}  // namespace

EntryBox EntryPartBox(EntryFocus part) {
    switch (part) {
        case EntryFocus::FIELD:
            return ENTRY_FIELD;
        case EntryFocus::START:
            return ENTRY_START_BUTTON;
        case EntryFocus::HELP:
            return ENTRY_HELP_BUTTON;
        case EntryFocus::EXIT:
            return ENTRY_EXIT_BUTTON;
    }
    return ENTRY_FIELD;
}

bool EntryPartAt(int32_t x, int32_t y, EntryFocus& part) {
    for (EntryFocus candidate :
         {EntryFocus::FIELD, EntryFocus::START, EntryFocus::HELP, EntryFocus::EXIT}) {
        if (Inside(EntryPartBox(candidate), x, y)) {
            part = candidate;
            return true;
        }
    }
    return false;
}

std::string ShownComposition(const NameEntry& entry) {
    const std::string composing = CompositionForScreen(entry.composition);
    // The name must not exceed ENTRY_FIELD_TEXT_BYTES, or this unsigned difference wraps round.
    const size_t room = static_cast<size_t>(ENTRY_FIELD_TEXT_BYTES) - entry.name.size();
    size_t end = 0;
    while (end < composing.size()) {
        const auto length = static_cast<size_t>(CharacterBytesAt(composing.c_str() + end));
        if (end + length > room) {
            break;
        }
        end += length;
    }
    return composing.substr(0, end);
}

EntryBox EntryCaretBox(const NameEntry& entry) {
    const auto bytes = static_cast<int32_t>(entry.name.size() + ShownComposition(entry).size());
    // A name of 4 bytes with 2 of composition puts the caret 6 * 8 + 1 = 49 right of the text's
    // start.
    const int32_t x = ENTRY_FIELD_TEXT_X + bytes * 8 + 1;
    return {x, ENTRY_FIELD_TEXT_Y, 2, ENTRY_FIELD.y + ENTRY_FIELD.height - ENTRY_FIELD_TEXT_Y};
}
