// The launcher's dialog, template 102: the player types a name; Start stores it in "krm.ini" and
// starts the game, and the dialog stays open for the next start. Help opens the manual, and the
// About box is reachable from a button and from the system menu.
#pragma once

#include <string>

#include "framework/dialog.h"

class LauncherDialog : public Dialog {
  public:
    LauncherDialog();

    void OnStart();
    void OnHelpButton();
    void OnAbout();

    // The name in code page 932, as the name file holds it: at most 16 bytes.
    std::string playerName;

  protected:
    void DoDataExchange(DataExchange& exchange) override;
    BOOL OnInitDialog() override;
    void OnSysCommand(UINT commandId, LPARAM parameter) override;
    void OnPaint() override;
    HICON OnQueryDragIcon() override;
    void OnHelpKey() override;
    bool OnCommand(int controlId) override;

  private:
    HICON appIcon;
};
