// Resource ids of the LED indicator library.
#pragma once

#define IDS_TQLAMP 1
#define IDS_TQLAMP_PPG 2
#define IDS_TQLAMP_PPG_CAPTION 100
#define IDB_TQLAMP 1
#define IDD_PROPPAGE_TQLAMP 100
