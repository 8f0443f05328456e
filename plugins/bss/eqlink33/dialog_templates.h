// Templates and controls of the equalizer's own dialogs (the ids the shared
// dialogs use are in the framework's dialog_ids.h).
#pragma once

#define IDD_VC_RECALL 350
#define IDD_VC_STORE 351
#define IDD_VC_PANEL 353
#define IDD_VC_CONFIG 354
#define IDD_VC_ABOUT 355  // the shared About box of every plug-in
#define IDD_VC_WINDOW 356

// The program dialogs.
#define IDC_VC_PROGRAM 1181
#define IDC_VC_RECALL_DEVICE 1262
#define IDC_VC_LOAD_CH1 1263
#define IDC_VC_LOAD_CH2 1265
#define IDC_VC_LOAD 1266
#define IDC_VC_STORE_DEVICE 1265
#define IDC_VC_STORE_CH1 1364
#define IDC_VC_STORE_CH2 1267
#define IDC_VC_STORE_BOTH 1268

// The configuration dialog.
#define IDC_VC_MIDI_CHANNEL 1002
#define IDC_VC_DEVICE_NAME 1019

// The EQ panel: the host's dialog bar and the EQ window.
#define IDC_VC_FREQ 4400
#define IDC_VC_FREQ_SPIN 4401
#define IDC_VC_BANDWIDTH 4402
#define IDC_VC_BANDWIDTH_SPIN 4403
#define IDC_VC_GAIN 4404
#define IDC_VC_GAIN_SPIN 4405
#define IDC_VC_OUTPUT_GAIN_SPIN 4406
#define IDC_VC_OUTPUT_GAIN 4407
#define IDC_VC_STATUS 4409
#define IDC_VC_DEVICE 4411
#define IDC_VC_MODE 4412
#define IDC_VC_PEAK_FIX 4413
#define IDC_VC_EQ_IN 4417
#define IDC_VC_EQ_OUT 4418
#define IDC_VC_LOGO 4419
#define IDC_VC_CONFIG 4420
#define ID_VC_ALL_FLAT 34400
#define ID_VC_FLAT 34401
#define ID_VC_SHOW_INVERTED 34402
#define ID_VC_RECALL 34403
#define ID_VC_STORE 34404
