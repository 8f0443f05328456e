// Templates and controls of the RAMSA plug-in's own dialogs.
#pragma once

#define IDD_RAMSA_CONFIG 354

// Configuration.
#define IDC_RAMSA_DEVICE_NAME 1010
#define IDC_RAMSA_COM1 1012    // 1012 to 1015: COM 1 to COM 4
#define IDC_RAMSA_SPEED1 1017  // 1017 to 1019: 9600, 19200, 38400
#define IDC_RAMSA_UNIT_ID 1023
#define IDC_RAMSA_CONFIGURATION 1024
#define IDC_RAMSA_ROUTING 1025
#define IDC_RAMSA_SHOW1 1030   // 1030 to 1035: Input A, Input B, Output 1 to 4
#define IDC_RAMSA_NAME1 1040   // 1040 to 1045
#define IDC_RAMSA_SYSTEM_CONTROL 1049
