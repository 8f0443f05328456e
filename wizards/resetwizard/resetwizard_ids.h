// Resource ids of the restore defaults wizard.
#pragma once

#define IDS_VERSION 1

// Page templates.
#define IDD_DEF_WELCOME 12002
#define IDD_DEF_FINISH 12003
#define IDD_DEF_SAVEASK 12004
#define IDD_DEF_SAVEHOW 12005
#define IDD_DEF_RELOADHOW 12006
#define IDD_DEF_MENU 12007
#define IDD_DEF_ASK 12008

// Controls.
#define IDC_DEF_POINTER 12000
#define IDC_DEF_NEXT 12001
#define IDC_DEF_YES 12005
#define IDC_DEF_NO 12006
#define IDC_DEF_FINISH 12007
#define IDC_DEF_BACK 12008
#define IDC_DEF_CARTOON 12008
#define IDC_DEF_SUBTITLE 12010
