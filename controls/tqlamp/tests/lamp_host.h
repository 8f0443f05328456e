// Resource ids of the lamp tests' host dialog.
#pragma once

#define IDD_LAMP_HOST 100
#define IDC_HOST_LAMP 1001
#define IDC_HOST_LABEL 1002
