/*
 * Subclasses an edit box and judges its text after each message that may have changed it. The edit
 * box acts on the message first; the new text is then converted to code page 932, checked, and
 * rolled back if it breaks the rule. The limit travels as the subclass's reference data, so
 * nothing is kept here between messages.
 */
#include "byte_limited_edit.h"

// After windows.h (through byte_limited_edit.h), which it needs.
#include <commctrl.h>

#include <string>

#include "cp932_conversion.h"
#include "files/name_limit.h"
#include "window_text.h"

namespace {

constexpr UINT_PTR SUBCLASS_ID = 1;

// Control characters fail too, through CheckNameBytes; an empty text passes.
bool Allowed(const std::wstring& text, size_t maxBytes) {
    std::string bytes;
    return Cp932FromWide(text, bytes) &&
           CheckNameBytes(bytes.data(), bytes.size(), maxBytes) == NameCheck::FITS;
}

// The messages through which the player can change the text.
bool ChangesText(UINT message) {
    switch (message) {
        case WM_CHAR:
        case WM_KEYDOWN:  // Shift+Insert pastes, Delete deletes
        case WM_PASTE:
        case WM_IME_CHAR:
        case WM_IME_COMPOSITION:
        case WM_UNDO:
        case EM_UNDO:
        case EM_REPLACESEL:
            return true;
        default:
            return false;
    }
}

LRESULT CALLBACK LimitedEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR subclassId, DWORD_PTR limit) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(edit, LimitedEditProc, subclassId);
        return DefSubclassProc(edit, message, wParam, lParam);
    }
    if (!ChangesText(message)) {
        return DefSubclassProc(edit, message, wParam, lParam);
    }
    // Text and selection are read before the edit box acts, because a refusal restores both.
    const std::wstring before = WindowText(edit);
    DWORD selStart = 0;
    DWORD selEnd = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                 reinterpret_cast<LPARAM>(&selEnd));
    const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
    const std::wstring after = WindowText(edit);
    const auto maxBytes = static_cast<size_t>(limit);
    // A text that broke the rule already (a name file edited by hand) can still be corrected.
    if (after != before && !Allowed(after, maxBytes) && Allowed(before, maxBytes)) {
        // This sends WM_SETTEXT, which ChangesText does not list, so the restored text is not
        // judged again. With a limit of 16, a two-byte character added to 15 bytes makes 17 and is
        // undone here.
        SetWindowTextW(edit, before.c_str());
        SendMessageW(edit, EM_SETSEL, selStart, static_cast<LPARAM>(selEnd));
        MessageBeep(MB_OK);
    }
    return result;
}

}  // namespace

void LimitEditToCp932Bytes(HWND edit, size_t maxBytes) {
    SetWindowSubclass(edit, LimitedEditProc, SUBCLASS_ID, static_cast<DWORD_PTR>(maxBytes));
}
