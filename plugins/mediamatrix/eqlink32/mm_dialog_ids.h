// Template and control ids of the MediaMatrix plug-in's resources.
#pragma once

#define IDD_MM_BAR 353
#define IDD_MM_CONFIG 354
#define IDD_MM_ABOUT 355
#define IDD_MM_EDIT_DEVICE 406
#define IDD_MM_DISCOVERED 407
#define IDD_MM_EQ_WINDOW 408

// The EQ panel (the host's bar and the EQ window).
#define IDC_MM_FREQ 4400
#define IDC_MM_FREQ_SPIN 4401
#define IDC_MM_WIDTH 4402
#define IDC_MM_WIDTH_SPIN 4403
#define IDC_MM_LEVEL 4404
#define IDC_MM_LEVEL_SPIN 4405
#define IDC_MM_GAIN_SPIN 4406
#define IDC_MM_GAIN 4407
#define IDC_MM_DELAY 4408
#define IDC_MM_FILTER_LABEL 4409
#define IDC_MM_DEVICE_LIST 4411
#define IDC_MM_SLOPE 4413
#define IDC_MM_OUT 4414
#define IDC_MM_LOGO 4419
#define IDC_MM_CONFIG_BUTTON 4420
#define IDC_MM_MUTE 4422
#define IDC_MM_INVERT 4423
#define IDC_MM_BYPASS 4424
#define IDC_MM_SYMMETRIC 4425
#define IDC_MM_DELAY_BYPASS 4426
#define IDC_MM_GAIN_LABEL 4430
#define IDC_MM_GAIN_UNIT 4431
#define IDC_MM_DELAY_LABEL 4432
#define IDC_MM_DELAY_UNIT 4433
#define IDC_MM_ALL_FLAT 34400
#define IDC_MM_FLAT 34401
#define IDC_MM_SHOW_INVERTED 34402
#define IDC_MM_RECALL 34403
#define IDC_MM_STORE 34404

// The configuration dialog.
#define IDC_MM_DEVICE_NAME 1019
#define IDC_MM_COM1 1028
#define IDC_MM_COM4 1031
#define IDC_MM_PROGRESS 1037
#define IDC_MM_BAUD 1040
#define IDC_MM_DEVICES 4411
#define IDC_MM_REMOVE_ALL 1396
#define IDC_MM_ADD 1467
#define IDC_MM_EDIT 1468
#define IDC_MM_REMOVE 1469
#define IDC_MM_DISCOVER 1470

// The device edit and discovered-device dialogs.
#define IDC_MM_FOUND_TEXT 1038
#define IDC_MM_FOUND_TYPE 1039
#define IDC_MM_FOUND_ID 1040
#define IDC_MM_ENTRY_NAME 1483
#define IDC_MM_ENTRY_TYPE 1484
#define IDC_MM_ENTRY_ID 1485
#define IDC_MM_STOP_DISCOVERY 3

// The About box.
#define IDC_MM_VERSION 1004
#define IDC_MM_PRODUCT 1005

// The EQ program file dialogs.
#define IDC_MM_COMMENT 1260
#define IDC_MM_PREVIEW 1010
