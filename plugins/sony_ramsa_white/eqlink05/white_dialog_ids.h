// Template and control ids of the White plug-in's resources.
#pragma once

#define IDD_WHITE_NOTE 136
#define IDC_WHITE_DONT_SHOW 1028
#define IDC_WHITE_EQP_COMMENT 1260
#define IDC_WHITE_EQP_PREVIEW 1010
