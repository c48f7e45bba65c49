// The launcher's resource and control ids, shared by pelbo.rc and the code.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_PELBO_DIALOG 102
#define IDR_MAINFRAME 128

#define IDC_HELP_BUTTON 1000
#define IDC_PLAYER_NAME 1001
#define IDC_START 1002
#define IDC_ABOUT 1004

// The About item of the system menu. System commands use the low four bits for themselves, so
// the item's id is a multiple of 16 below the system's own commands (0xF000).
#define IDM_ABOUTBOX 0x0010
