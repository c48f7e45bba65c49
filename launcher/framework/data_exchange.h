// Data exchange between a dialog's controls and its members, in both directions: filling the
// controls when the dialog opens, and taking the player's input back on UpdateData(true).
#pragma once

#include <cstddef>
#include <string>

#include "windows_api.h"

class DataExchange {
  public:
    DataExchange(HWND dialog, bool saveAndValidate)
        : dialog_(dialog), saveAndValidate_(saveAndValidate) {}

    HWND Dialog() const { return dialog_; }
    // True: controls to members; false: members to controls.
    bool SaveAndValidate() const { return saveAndValidate_; }
    // The control that the next validation is about.
    HWND PrepareControl(int controlId);
    HWND LastControl() const { return lastControl_; }
    // A validation refused the input: the exchange stops being successful, and the control is
    // focused so the player can correct it.
    void Fail();
    bool Failed() const { return failed_; }

  private:
    HWND dialog_;
    bool saveAndValidate_;
    HWND lastControl_ = nullptr;
    bool failed_ = false;
};

// The text of an edit control and a code page 932 string.
void DDX_Text(DataExchange& exchange, int controlId, std::string& value);

// At most maxBytes bytes of code page 932 in the last exchanged edit control: filling the
// controls sets the limit on the edit box; taking the input refuses a longer text with a message.
void DDV_MaxChars(DataExchange& exchange, const std::string& value, size_t maxBytes);
