// Templates and controls of the Sabine plug-in's own dialogs.
#pragma once

#define IDD_SABINE_NOTE 136
#define IDC_SABINE_DONT_SHOW 1028

// EQ program file dialogs.
#define IDC_SABINE_EQP_COMMENT 1260
#define IDC_SABINE_EQP_PREVIEW 1010
