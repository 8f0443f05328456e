// Templates and controls of the dbx plug-ins' dialogs.
#pragma once

#define IDD_DBX_SYSTEM_CONTROL 129
#define IDD_DBX_NOTE 136
#define IDD_DBX_RECALL 350
#define IDD_DBX_STORE 351
#define IDD_DBX_CONFIG 354
#define IDD_DBX_ABOUT 355
#define IDD_DBX_INPUT_PAGE 370

// Configuration: inputs from the first check box and name edit on, outputs from theirs.
#define IDC_DBX_UNIT_ID 1003
#define IDC_DBX_UNIT_ID_LABEL 1002
#define IDC_DBX_DEVICE_NAME 1019
#define IDC_DBX_SHOW_INPUT 1030
#define IDC_DBX_SHOW_OUTPUT 1034
#define IDC_DBX_NAME_INPUT 1042
#define IDC_DBX_NAME_OUTPUT 1046
#define IDC_DBX_COM1 1054
#define IDC_DBX_SYSTEM_CONTROL 1063

// Memories.
#define IDC_DBX_MEM_NAME 1092
#define IDC_DBX_MEM_NUMBER 1094
#define IDC_DBX_MEM_SPIN 1095
#define IDC_DBX_RECALL_DEVICE 1096
#define IDC_DBX_RECALL_DISK 1097
#define IDC_DBX_STORE_DEVICE 1098
#define IDC_DBX_STORE_DISK 1099

// Note.
#define IDC_DBX_NOTE_DONT_ASK 1025
#define IDC_DBX_NOTE_YES 1061
#define IDC_DBX_NOTE_NO 3

// About.
#define IDC_DBX_ABOUT_VERSION 1004
#define IDC_DBX_ABOUT_DEVICE 1005
#define IDC_DBX_LOGO 4452

// System Control window.
#define IDC_DBX_SC_TABS 1026
#define IDC_DBX_SC_CONFIG 1062
#define IDC_DBX_SC_APPLY 3

// EQ panel: the host's dialog bar and the EQ window (the same controls, without the device list).
#define IDD_DBX_BAR 353
#define IDD_DBX_EQ_WINDOW 367
#define IDC_DBX_EQ_DEVICE 4401
#define IDC_DBX_EQ_SECTION 4410
#define IDC_DBX_EQ_FREQ 4411
#define IDC_DBX_EQ_FREQ_SPIN 4412
#define IDC_DBX_EQ_BANDWIDTH 4413
#define IDC_DBX_EQ_BANDWIDTH_SPIN 4414
#define IDC_DBX_EQ_GAIN 4415
#define IDC_DBX_EQ_GAIN_SPIN 4416
#define IDC_DBX_EQ_TYPE 4417
#define IDC_DBX_EQ_FILTER_NAME 4420
#define IDC_DBX_EQ_FLAT 4421
#define IDC_DBX_EQ_ALL_FLAT 4422
#define IDC_DBX_EQ_BYPASS 4423
#define IDC_DBX_EQ_SHOW_INVERTED 4424
#define IDC_DBX_EQ_RECALL 4430
#define IDC_DBX_EQ_STORE 4431
#define IDC_DBX_EQ_CHANNEL 4432
#define IDC_DBX_EQ_CHANNEL_GAIN 4433
#define IDC_DBX_EQ_CHANNEL_GAIN_SPIN 4434
#define IDC_DBX_EQ_MUTE_FIRST 4440
#define IDC_DBX_EQ_CONFIG 4450
#define IDC_DBX_EQ_SYS_CONTROL 4451
#define IDC_DBX_EQ_UNIT 1263

// System Control pages: outputs, crossover, compressor or dynamics (a row per output).
#define IDD_DBX_DYNAMICS_PAGE 366
#define IDD_DBX_OUTPUT_PAGE 368
#define IDD_DBX_CROSSOVER_PAGE 369
// The 240 has its own layout of these two (its limiter, gain spins and filter type take other ids).
#define IDD_DBX_DYNAMICS_PAGE_240 386
#define IDD_DBX_CROSSOVER_PAGE_240 389
#define IDD_DBX_OUTPUT_PAGE_240 388
#define IDD_DBX_INPUT_PAGE_240 390
#define IDC_DBX_ROW_CAPTION 1101
