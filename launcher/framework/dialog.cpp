/*
 * Runs a modal dialog and turns its window messages into virtual calls. DoModal passes the object
 * as the creation parameter; DialogProc stores it in the window at WM_INITDIALOG and sends that
 * and later messages to Handle. For the system menu, painting and help, a hook that calls Default
 * sets passOn_, and Handle then leaves the message to Windows. UpdateData makes a new DataExchange
 * for each transfer, so an earlier failure does not carry over.
 */
#include "dialog.h"

INT_PTR Dialog::DoModal() {
    // Owned by the active window, so that a box opened from another dialog keeps that one waiting.
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_),
                           GetActiveWindow(), DialogProc, reinterpret_cast<LPARAM>(this));
}

bool Dialog::UpdateData(bool saveAndValidate) {
    DataExchange exchange(window_, saveAndValidate);
    DoDataExchange(exchange);
    return !exchange.Failed();
}

// With nothing to exchange nothing can fail, so OK closes such a dialog at once.
void Dialog::DoDataExchange(DataExchange&) {}

BOOL Dialog::OnInitDialog() {
    UpdateData(false);
    return TRUE;
}

void Dialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(window_, IDOK);
    }
}

void Dialog::OnCancel() {
    EndDialog(window_, IDCANCEL);
}

void Dialog::OnSysCommand(UINT, LPARAM) {
    Default();
}

void Dialog::OnPaint() {
    Default();
}

HICON Dialog::OnQueryDragIcon() {
    return nullptr;
}

void Dialog::OnHelpKey() {
    Default();
}

bool Dialog::OnCommand(int controlId) {
    switch (controlId) {
        case IDOK:
            OnOK();
            return true;
        case IDCANCEL:
            OnCancel();
            return true;
        default:
            return false;
    }
}

INT_PTR Dialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // Cleared for each message, so that a Default call from an earlier one does not count.
    passOn_ = false;
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog();
        case WM_COMMAND:
            // Button clicks, and the keys that stand for them (Enter, ESC, mnemonics).
            if (HIWORD(wParam) == BN_CLICKED) {
                return OnCommand(LOWORD(wParam)) ? TRUE : FALSE;
            }
            // Other notifications, such as an edit box's EN_CHANGE, carry a non-zero code and are
            // not handled here.
            return FALSE;
        case WM_SYSCOMMAND:
            OnSysCommand(static_cast<UINT>(wParam), lParam);
            return passOn_ ? FALSE : TRUE;
        case WM_PAINT:
            OnPaint();
            // TRUE stops the default painting, so an override that does not call Default must
            // validate the window itself, with BeginPaint and EndPaint.
            return passOn_ ? FALSE : TRUE;
        case WM_HELP:
            OnHelpKey();
            return passOn_ ? FALSE : TRUE;
        case WM_QUERYDRAGICON:
            // One of the messages whose result a dialog procedure returns directly.
            return reinterpret_cast<INT_PTR>(OnQueryDragIcon());
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<Dialog*>(lParam);
        // Set before Handle runs, because OnInitDialog already fills the controls through window_.
        dialog->window_ = window;
        SetWindowLongPtrW(window, DWLP_USER, lParam);
    }
    if (dialog == nullptr) {
        return FALSE;  // the messages before WM_INITDIALOG (fonts, sizes): the system's
    }
    return dialog->Handle(message, wParam, lParam);
}
