// Templates and controls of the 280 processor's own dialogs (the ids the
// shared dialogs use are in the framework's dialog_ids.h).
#pragma once

#define IDD_JBL_CONFIG 354
#define IDC_JBL_DEVICE_NAME 1019
#define IDC_JBL_MIDI_CHANNEL 1002
#define IDD_JBL_SYSTEM_CONTROL 129

// The EQ panel: the host's dialog bar and the EQ window of each build.
#define IDD_JBL_PANEL 353
#define IDD_JBL_WINDOW 357
#define IDD_FDS_WINDOW 356
#define IDC_JBL_FREQ 4400
#define IDC_JBL_FREQ_SPIN 4401
#define IDC_JBL_BANDWIDTH 4402
#define IDC_JBL_BANDWIDTH_SPIN 4403
#define IDC_JBL_GAIN 4404
#define IDC_JBL_GAIN_SPIN 4405
#define IDC_JBL_STATUS 4409
#define IDC_JBL_DEVICE 4411
#define IDC_JBL_CAPTION 4412
#define IDC_JBL_LOGO 4419
#define IDC_JBL_CONFIG 4420
#define IDC_JBL_SYSTEM_CONTROL 4421
#define IDC_JBL_LINK 4423
#define IDC_JBL_TYPE 4424
#define IDC_JBL_SLOPE 4425
#define IDC_JBL_MUTE_FIRST 4427  // Left A to D, then Right A to D
#define ID_JBL_ALL_FLAT 34400
#define ID_JBL_FLAT 34401
#define ID_JBL_SHOW_INVERTED 34402
#define ID_JBL_RECALL 34403
#define ID_JBL_STORE 34404
