// Ids of the test resources.
#pragma once

// Gives dialogs, menus, an accelerator table, controls and commands fixed numbers, each kind in a
// range of its own.
#define IDD_TEST 100
#define IDD_MORE 101
#define IDD_FILE_EXTRA 102
#define IDD_FRAMED 103
#define IDD_PANEL 104
#define IDR_MENU 200
#define IDR_MENUEX 201
#define IDR_ACCEL 300

#define IDC_NAME 1001
#define IDC_NUMBER 1002
#define IDC_SPIN 1003
#define IDC_CHECK 1004
// CheckRadioButton takes a first and a last id, so a radio group's ids must run on without a gap.
#define IDC_RADIO1 1005
#define IDC_RADIO2 1006
#define IDC_RADIO3 1007
#define IDC_COMBO 1008
#define IDC_LIST 1009
#define IDC_SLIDER 1010
#define IDC_PROGRESS 1011
#define IDC_LISTVIEW 1012
#define IDC_TAB 1013
#define IDC_MORE 1014
#define IDC_MORE_EDIT 1015
#define IDC_NOTES 1016
#define IDC_EXTRA_TEXT 1020
#define IDC_FRAMED_LIST 1030
#define IDC_FRAMED_DROP 1031
#define IDC_FRAMED_SIMPLE 1032
#define IDC_FRAMED_CHECK 1033
#define IDC_FRAMED_EDIT 1034
#define IDC_FRAMED_PUSH 1035
#define IDC_PANEL_PUSH 1036

// WM_COMMAND carries command and control ids alike in the low 16 bits of wParam: keep these apart
// from the 1001 range and below 65536.
#define ID_OPEN 40001
#define ID_RECENT1 40002
#define ID_EXIT 40003
#define ID_HELP 40004
#define ID_REFRESH 40005
#define ID_CHAR_A 40006
#define ID_DELETE 40007
#define ID_SAVE 40008

// Resources of no bytes at all, under the menu and dialog types.
#define IDR_EMPTY_MENU 9701
#define IDD_EMPTY 9702
