// Where the name entry's parts stand on the 640x480 screen. The picture (bname.bmp) has a blue
// plate from (96, 192) to (544, 426) for the prompt, the field, the buttons and the messages,
// and a blue strip from y 440 for the version line; the texts sit on the 8 x 16 text grid.
// Free of SDL, tested on its own.
#pragma once

#include <cstdint>
#include <string>

#include "display/text_grid.h"
#include "sdl/name_entry/logic/name_entry.h"

struct EntryBox {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

constexpr int32_t ENTRY_PROMPT_X = 120;
constexpr int32_t ENTRY_PROMPT_Y = 208;
constexpr EntryBox ENTRY_FIELD = {120, 232, 400, 28};
// The name's text inside the field, and how many bytes of text fit there.
constexpr int32_t ENTRY_FIELD_TEXT_X = ENTRY_FIELD.x + 8;
constexpr int32_t ENTRY_FIELD_TEXT_Y = ENTRY_FIELD.y + 6;
constexpr int32_t ENTRY_FIELD_TEXT_BYTES =
    (ENTRY_FIELD.width - 2 * (ENTRY_FIELD_TEXT_X - ENTRY_FIELD.x)) / SINGLE_BYTE_WIDTH;
// The byte count, right-aligned on the field's right edge, under it.
constexpr int32_t ENTRY_COUNT_RIGHT = ENTRY_FIELD.x + ENTRY_FIELD.width;
constexpr int32_t ENTRY_COUNT_Y = 264;
constexpr EntryBox ENTRY_START_BUTTON = {120, 292, 120, 32};
constexpr EntryBox ENTRY_HELP_BUTTON = {260, 292, 120, 32};
constexpr EntryBox ENTRY_EXIT_BUTTON = {400, 292, 120, 32};
// Up to four lines of message under the buttons, each at most this many bytes.
constexpr int32_t ENTRY_MESSAGE_X = 120;
constexpr int32_t ENTRY_MESSAGE_Y = 336;
constexpr int32_t ENTRY_MESSAGE_LINES = 4;
constexpr int32_t ENTRY_MESSAGE_BYTES = 52;
// The line on the keys at the plate's foot.
constexpr int32_t ENTRY_HINT_X = 120;
constexpr int32_t ENTRY_HINT_Y = 402;
// The version line on the bottom strip: the program's on the left, the credit on the right.
constexpr int32_t ENTRY_VERSION_X = 16;
constexpr int32_t ENTRY_VERSION_Y = 452;
constexpr int32_t ENTRY_CREDIT_RIGHT = 624;

// The field or button at a point of the screen; false for none.
bool EntryPartAt(int32_t x, int32_t y, EntryFocus& part);
// The box of the field or a button.
EntryBox EntryPartBox(EntryFocus part);

// The input method's text as the field shows it after the name: code page 932, whole characters,
// cut to the room the field has left.
std::string ShownComposition(const NameEntry& entry);
// The caret, after the name and the text being composed; its box reaches down to the field's
// lower edge. The input method is given it, so that its candidate window opens under the caret
// and follows it, clear of the name.
EntryBox EntryCaretBox(const NameEntry& entry);
