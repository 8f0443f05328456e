// Templates and controls of the Symetrix 9022 plug-in's resources.
#pragma once

#define IDD_SYMETRIX_ABOUT 355
#define IDC_SYMETRIX_VERSION 1004
#define IDC_SYMETRIX_DEVICE 1005
#define IDC_SYMETRIX_LOGO 4456
#define IDC_SYMETRIX_COMMENT 1260
#define IDC_SYMETRIX_PREVIEW 1015
