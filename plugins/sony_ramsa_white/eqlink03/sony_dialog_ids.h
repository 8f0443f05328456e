// Templates and controls of the Sony plug-in's own dialogs.
#pragma once

#define IDD_SONY_CONFIG 354

#define IDC_SONY_DEVICE_NAME 1019
#define IDC_SONY_UNIT_ID 1003
#define IDC_SONY_COM1 1041  // 1041 to 1044: COM 1 to COM 4
#define IDC_SONY_SYSTEM_CONTROL 1093
