/*
 * Holds the hit test and the boxes behind it: EntryPartAt tries EntryPartBox's rectangles in turn,
 * so clicks and drawing share one set.
 */
#include "name_entry_layout.h"

namespace {

// The right and lower edges are outside: the start button, 120 wide from x 120, ends at 239, and
// 240 to 259 is no part.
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
