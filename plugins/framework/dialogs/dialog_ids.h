// Templates and controls of the dialogs every device plug-in shares.
#pragma once

#define IDD_CONFIG_MISMATCH 133
#define IDD_RECALL_MEMORY 350
#define IDD_STORE_MEMORY 351
#define IDD_ABOUT_DEVICE 355
#define IDD_CONFIG_DEVICE 356

// Configuration.
#define IDC_CFG_DEVICE_NAME 1200
#define IDC_CFG_CONFIGURATION 1201
#define IDC_CFG_MIDI 1202
#define IDC_CFG_SERIAL 1203
#define IDC_CFG_MIDI_CHANNEL 1204
#define IDC_CFG_COM1 1205
#define IDC_CFG_NAME_FIRST 1210   // 1210, 1211 inputs; 1213 to 1218 outputs
#define IDC_CFG_SHOW_FIRST 1220   // 1220, 1221 inputs; 1223 to 1228 outputs
#define IDC_CFG_SYSTEM_CONTROL 1093

// Configuration mismatch.
#define IDC_MISMATCH_TEXT 1028
#define IDC_MISMATCH_HARDWARE 1030
#define IDC_MISMATCH_SOFTWARE 1031

// Program memories.
#define IDC_MEM_NUMBER 1181
#define IDC_MEM_SPIN 1094
#define IDC_MEM_NAME 1183
#define IDC_MEM_STATUS 1089
#define IDC_MEM_RECALL_DEVICE 1262
#define IDC_MEM_STORE_DEVICE 1265
#define IDC_MEM_RECALL_DISK 1266
#define IDC_MEM_STORE_DISK 1268
#define IDC_MEM_LOCK_AFTER_STORE 1088

// About.
#define IDC_ABOUT_LOGO 4419
#define IDC_ABOUT_VERSION 1004
#define IDC_ABOUT_HARDWARE 1005
#define IDC_ABOUT_EXTRA 1006

// EQ program file dialogs.
#define IDC_EQP_COMMENT 1260
#define IDC_EQP_PREVIEW 1010
