// Templates and controls of the TC 1128 plug-in's dialogs.
#pragma once

#define IDD_TC_BAR 129
#define IDD_TC_RECALL 350
#define IDD_TC_STORE 351
#define IDD_TC_CONFIG 354
#define IDD_TC_ABOUT 355
#define IDD_TC_EQ_WINDOW 356

// Configuration.
#define IDC_TC_MIDI_DEVICE 1002
#define IDC_TC_DEVICE_NAME 1003

// Program dialogs.
#define IDC_TC_PROGRAM 1181
#define IDC_TC_RECALL_DEVICE 1262
#define IDC_TC_STORE_DEVICE 1265
#define IDC_TC_RECALL_DISK 1266
#define IDC_TC_STORE_DISK 1268

// About.
#define IDC_TC_ABOUT_VERSION 1004
#define IDC_TC_ABOUT_DEVICE 1005

// EQ panel: the host's dialog bar and the EQ window (without the device list).
#define IDC_TC_FREQ 4400
#define IDC_TC_BANDWIDTH 4402
#define IDC_TC_BAND_GAIN 4404
#define IDC_TC_BAND_GAIN_SPIN 4405
#define IDC_TC_GAIN_SPIN 4406
#define IDC_TC_GAIN 4407
#define IDC_TC_BAND_NAME 4409
#define IDC_TC_DEVICE_LIST 4411
#define IDC_TC_EQ_IN 4420
#define IDC_TC_RANGE6 4421
#define IDC_TC_RANGE12 4422
#define IDC_TC_OUT_GAIN 4423
#define IDC_TC_OUT_GAIN_SPIN 4424
#define IDC_TC_LOGO 4425
#define IDC_TC_CONFIG 4426
#define IDC_TC_ALL_FLAT 34400
#define IDC_TC_FLAT 34401
#define IDC_TC_SHOW_INVERTED 34402
#define IDC_TC_RECALL 34403
#define IDC_TC_STORE 34404
