// Holds an edit box to a limit in code page 932 bytes. The edit box itself can only count
// characters, so every change the player makes (typing, pasting, input methods) is let through
// and then judged as a whole: a text that would be too long, would cut a character in half or
// holds a character code page 932 cannot store is put back as it was, with a beep.
#pragma once

#include <cstddef>

#include "windows_api.h"

void LimitEditToCp932Bytes(HWND edit, size_t maxBytes);
