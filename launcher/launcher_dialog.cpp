#include "launcher_dialog.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "about_dialog.h"
#include "files/player_name.h"
#include "files/rank_table.h"
#include "resource_ids.h"

namespace {

const wchar_t* const GAME_PROGRAM = L"toburo.exe";
const wchar_t* const HELP_FILE = L"ケリモⅡ.HLP";
// Systems that no longer open the classic help format get the same manual as a web page.
const wchar_t* const HELP_PAGE = L"ケリモⅡ.html";
const wchar_t* const CAPTION = L"ケリモⅡ";
const wchar_t* const NAME_NOT_STORED =
    L"名前をファイル「krm.ini」に保存できませんでした。\n"
    L"ファイルかフォルダーが書き込み禁止か、ディスクがいっぱいになっていないか確かめてください。\n"
    L"ゲームは起動しませんでした。";

// ShellExecute reports success with a value above 32.
bool Opened(HINSTANCE result) {
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace

LauncherDialog::LauncherDialog()
    : Dialog(IDD_PELBO_DIALOG),
      appIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

bool LauncherDialog::OnCommand(int controlId) {
    switch (controlId) {
        case IDC_HELP_BUTTON:
            OnHelpButton();
            return true;
        case IDC_START:
            OnStart();
            return true;
        case IDC_ABOUT:
            OnAbout();
            return true;
        default:
            return Dialog::OnCommand(controlId);
    }
}

void LauncherDialog::DoDataExchange(DataExchange& exchange) {
    Dialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_PLAYER_NAME, playerName);
    DDV_MaxChars(exchange, playerName, NAME_TEXT_MAX);
}

BOOL LauncherDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    HMENU systemMenu = GetSystemMenu(Window(), FALSE);
    wchar_t aboutItem[128] = {};
    if (systemMenu != nullptr &&
        LoadStringW(GetModuleHandleW(nullptr), IDS_ABOUTBOX, aboutItem,
                    static_cast<int>(sizeof aboutItem / sizeof aboutItem[0])) > 0) {
        AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, aboutItem);
    }
    SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(appIcon));
    SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(appIcon));
    return TRUE;  // the focus goes to the first tab stop: Start
}

void LauncherDialog::OnSysCommand(UINT commandId, LPARAM parameter) {
    if ((commandId & 0xFFF0) == IDM_ABOUTBOX) {
        OnAbout();
        return;
    }
    Dialog::OnSysCommand(commandId, parameter);
}

void LauncherDialog::OnPaint() {
    if (!IsIconic(Window())) {
        Dialog::OnPaint();
        return;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Window(), &paint);
    SendMessageW(Window(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(Window(), &client);
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, appIcon);
    EndPaint(Window(), &paint);
}

HICON LauncherDialog::OnQueryDragIcon() {
    return appIcon;
}

// F1 opens the same manual as the Help button.
void LauncherDialog::OnHelpKey() {
    OnHelpButton();
}

void LauncherDialog::OnStart() {
    if (!UpdateData(true)) {
        return;  // the player has been told what is wrong with the name
    }
    char name[NAME_FIELD_SIZE] = {};
    std::memcpy(name, playerName.data(), std::min(playerName.size(), NAME_TEXT_MAX));
    // Without the new name in the file the game would enter a result under an old name.
    if (!StorePlayerName(name)) {
        MessageBoxW(Window(), NAME_NOT_STORED, CAPTION, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // No folder: the game starts in this working directory and finds the name file there.
    ShellExecuteW(Window(), L"open", GAME_PROGRAM, nullptr, nullptr, SW_RESTORE);
}

void LauncherDialog::OnHelpButton() {
    if (!Opened(ShellExecuteW(Window(), L"open", HELP_FILE, nullptr, nullptr, SW_RESTORE))) {
        ShellExecuteW(Window(), L"open", HELP_PAGE, nullptr, nullptr, SW_RESTORE);
    }
}

void LauncherDialog::OnAbout() {
    AboutDialog about;
    about.DoModal();
}
