// A modal dialog from a dialog template of the program's resources. A derived dialog exchanges
// its members with the controls (DoDataExchange), handles its own buttons in OnCommand, and
// overrides the hooks of the system menu, painting and the drag icon; whatever it does not handle
// gets the system's default dialog behaviour.
#pragma once

#include "data_exchange.h"
#include "windows_api.h"

class Dialog {
  public:
    explicit Dialog(int templateId) : templateId_(templateId) {}
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog until it ends; the id of the button that ended it.
    INT_PTR DoModal();
    // True copies the controls into the members, false the members into the controls. False when
    // a validation refused the input.
    bool UpdateData(bool saveAndValidate);
    HWND Window() const { return window_; }

  protected:
    virtual void DoDataExchange(DataExchange& exchange);
    // Fills the controls from the members. TRUE puts the focus on the first tab stop.
    virtual BOOL OnInitDialog();
    // OK takes the input and ends the dialog; Cancel (also ESC and the close box) just ends it.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSysCommand(UINT commandId, LPARAM parameter);
    virtual void OnPaint();
    // The icon shown while a minimised dialog is dragged; none: the system's.
    virtual HICON OnQueryDragIcon();
    // F1 asks for help; by default the system's handling.
    virtual void OnHelpKey();
    // A click on a button (or the key standing for it). True when the dialog handled it; the
    // base handles OK and Cancel.
    virtual bool OnCommand(int controlId);
    // Lets the message being handled go on to the system's default handling.
    void Default() { passOn_ = true; }

  private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);

    int templateId_;
    HWND window_ = nullptr;
    bool passOn_ = false;
};
