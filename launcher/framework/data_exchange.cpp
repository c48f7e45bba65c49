/*
 * Moves a string between a member and an edit control, in the direction the DataExchange carries.
 * DDX_Text must run before DDV_MaxChars, which works on the control it prepared and the value it
 * took. A refusal marks the exchange as failed.
 */
#include "data_exchange.h"

#include "byte_limited_edit.h"
#include "cp932_conversion.h"
#include "window_text.h"

namespace {

// The exchange's messages carry the dialog's own caption.
void Refuse(DataExchange& exchange, const std::wstring& message) {
    // The message box has closed before Fail sets the focus, so the focus ends on the refused
    // control.
    MessageBoxW(exchange.Dialog(), message.c_str(), WindowText(exchange.Dialog()).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
    exchange.Fail();
}

}  // namespace

HWND DataExchange::PrepareControl(int controlId) {
    lastControl_ = GetDlgItem(dialog_, controlId);
    return lastControl_;
}

void DataExchange::Fail() {
    failed_ = true;
    if (lastControl_ != nullptr) {
        SetFocus(lastControl_);
        SendMessageW(lastControl_, EM_SETSEL, 0, -1);
    }
}

void DDX_Text(DataExchange& exchange, int controlId, std::string& value) {
    HWND control = exchange.PrepareControl(controlId);
    if (!exchange.SaveAndValidate()) {
        SetWindowTextW(control, WideFromCp932(value).c_str());
        return;
    }
    std::string bytes;
    // On a refusal value keeps its old text.
    if (!Cp932FromWide(WindowText(control), bytes)) {
        Refuse(exchange, L"この文字は使えません。");
        return;
    }
    value = bytes;
}

void DDV_MaxChars(DataExchange& exchange, const std::string& value, size_t maxBytes) {
    if (!exchange.SaveAndValidate()) {
        // Filling the controls again only renews the limit, since the same procedure and id
        // replace the earlier data.
        LimitEditToCp932Bytes(exchange.LastControl(), maxBytes);
        return;
    }
    if (value.size() > maxBytes) {
        Refuse(exchange, std::to_wstring(maxBytes) + L" バイトより長い文字列は入力できません。");
    }
}
