// Templates and controls of the RPE 228's own dialogs (the About box and the
// EQ program file dialogs are the framework's, dialog_ids.h).
#pragma once

#define IDD_RPE_RECALL 350
#define IDD_RPE_STORE 351
#define IDD_RPE_PANEL 353
#define IDD_RPE_CONFIG 354
#define IDD_RPE_WINDOW 356

// The program dialogs.
#define IDC_RPE_PROGRAM 1181
#define IDC_RPE_RECALL_DEVICE 1262
#define IDC_RPE_RECALL_DISK 1266
#define IDC_RPE_STORE_DEVICE 1265
#define IDC_RPE_STORE_DISK 1268

// The configuration dialog.
#define IDC_RPE_CH1_NAME 1005
#define IDC_RPE_CH2_NAME 1006
#define IDC_RPE_CH1_SHOW 1011
#define IDC_RPE_CH2_SHOW 1012
#define IDC_RPE_DEVICE_NAME 1019
#define IDC_RPE_COM1 1028
#define IDC_RPE_COM2 1029
#define IDC_RPE_COM3 1030
#define IDC_RPE_COM4 1031
#define IDC_RPE_ADDRESS 1032

// The EQ panel: the host's dialog bar and the EQ window.
#define IDC_RPE_FREQ 4400
#define IDC_RPE_FREQ_SPIN 4401
#define IDC_RPE_BANDWIDTH 4402
#define IDC_RPE_GAIN 4404
#define IDC_RPE_GAIN_SPIN 4405
#define IDC_RPE_IN_SPIN 4406
#define IDC_RPE_IN 4407
#define IDC_RPE_OUT 4408
#define IDC_RPE_STATUS 4409
#define IDC_RPE_OUT_SPIN 4410
#define IDC_RPE_DEVICE 4411
#define IDC_RPE_ADDRESS_TEXT 4412
#define IDC_RPE_LOGO 4419
#define IDC_RPE_CONFIG 4420
#define IDC_RPE_BYPASS 4421
#define IDC_RPE_MUTE 4423
#define IDC_RPE_LOW_CUT 4425
#define IDC_RPE_HIGH_CUT 4426
#define ID_RPE_ALL_FLAT 34400
#define ID_RPE_FLAT 34401
#define ID_RPE_SHOW_INVERTED 34402
#define ID_RPE_RECALL 34403
#define ID_RPE_STORE 34404
