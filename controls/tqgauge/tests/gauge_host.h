// Resource ids of the level meter tests' host dialog.
#pragma once

#define IDD_GAUGE_HOST 100
#define IDC_HOST_GAUGE 1001
