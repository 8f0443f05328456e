// Templates and controls of the graphic equalizer's own dialogs (the ids the
// shared dialogs use are in the framework's dialog_ids.h).
#pragma once

#define IDD_KT_RECALL 350
#define IDD_KT_STORE 351
#define IDD_KT_PANEL 353
#define IDD_KT_CONFIG 354
#define IDD_KT_WINDOW 356

// The program dialogs.
#define IDC_KT_MEMORY 1181
#define IDC_KT_RECALL_DEVICE 1262
#define IDC_KT_LOAD_A 1263
#define IDC_KT_LOAD_B 1265
#define IDC_KT_LOAD_BOTH 1266
#define IDC_KT_STORE_DEVICE 1265
#define IDC_KT_STORE_A 1364
#define IDC_KT_STORE_B 1267
#define IDC_KT_STORE_BOTH 1268

// The configuration dialog.
#define IDC_KT_ADDRESS 1002
#define IDC_KT_DEVICE_NAME 1019

// The EQ panel: the host's dialog bar and the EQ window.
#define IDC_KT_FREQ 4400
#define IDC_KT_FREQ_SPIN 4401
#define IDC_KT_BANDWIDTH 4402
#define IDC_KT_BANDWIDTH_UNIT 4404
#define IDC_KT_GAIN 4405
#define IDC_KT_GAIN_SPIN 4406
#define IDC_KT_OUTPUT_GAIN_SPIN 4407
#define IDC_KT_OUTPUT_GAIN 4408
#define IDC_KT_Q 4409
#define IDC_KT_STATUS 4410
#define IDC_KT_DEVICE 4411
#define IDC_KT_CHANNEL 4412
#define IDC_KT_CONFIG 4413
#define IDC_KT_BYPASS 4414
#define IDC_KT_MORE_EQ 4415
#define IDC_KT_LINKED 4416
#define IDC_KT_LOGO 4417
#define ID_KT_ALL_FLAT 34400
#define ID_KT_FLAT 34401
#define ID_KT_SHOW_INVERTED 34402
#define ID_KT_RECALL 34403
#define ID_KT_STORE 34404
