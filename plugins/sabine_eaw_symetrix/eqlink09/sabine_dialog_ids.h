// Templates and controls of the Sabine plug-in's own dialogs.
#pragma once

#define IDD_SABINE_NOTE 136
#define IDC_SABINE_DONT_SHOW 1028

// EQ program file dialogs.
#define IDC_SABINE_EQP_COMMENT 1260
#define IDC_SABINE_EQP_PREVIEW 1010

// Memories.
#define IDD_SABINE_RECALL 350
#define IDD_SABINE_STORE 351
#define IDC_SABINE_MEM_NUMBER 1202
#define IDC_SABINE_MEM_SPIN 1108
#define IDC_SABINE_MEM_NAME 1183
#define IDC_SABINE_RECALL_DEVICE 1107
#define IDC_SABINE_RECALL_DISK 1266
#define IDC_SABINE_STORE_DEVICE 1270
#define IDC_SABINE_STORE_DISK 1271
