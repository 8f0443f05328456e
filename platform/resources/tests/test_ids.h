/* Ids of the resources of the test library and the test program. */
#define IDS_TITLE 1
#define IDS_ANALYSIS 17
#define IDS_MIXED 18
#define IDS_LAST_OF_BLOCK 31
#define IDS_HIGH 4000

#define IDD_SETTINGS 100
#define IDC_LEVEL 1001
#define IDC_MODE 1002

#define IDR_MAINMENU 128
#define IDR_ACCELERATORS 129
#define IDB_LOGO 130
#define IDR_TABLE 131

#define ID_FILE_OPEN 0xE101
#define ID_FILE_SAVE 0xE103
#define ID_APP_EXIT 0xE141
#define ID_VIEW_REFRESH 32771
