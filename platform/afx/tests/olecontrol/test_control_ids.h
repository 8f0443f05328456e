// Class ids and numbers shared by the test control library and its tests.
#pragma once

#define IDS_TESTMETER 100
#define IDB_TESTMETER 101
#define IDD_METER_HOST 200
#define IDC_METER 1001
#define IDS_TESTMETER_PAGE 102
#define IDD_METER_PAGE 300
#define IDC_PAGE_LEVEL 201
#define IDC_PAGE_ENABLED 202

#ifndef RC_INVOKED
#include <win32/com_core.h>

// {7D3E52A1-6B0C-4E8F-9A14-2C5D8E7F9B01}
DEFINE_GUID(CLSID_TestMeter, 0x7D3E52A1, 0x6B0C, 0x4E8F, 0x9A, 0x14, 0x2C, 0x5D, 0x8E, 0x7F, 0x9B, 0x01);
// {7D3E52A2-6B0C-4E8F-9A14-2C5D8E7F9B01}
DEFINE_GUID(DIID_TestMeter, 0x7D3E52A2, 0x6B0C, 0x4E8F, 0x9A, 0x14, 0x2C, 0x5D, 0x8E, 0x7F, 0x9B, 0x01);
// {7D3E52A3-6B0C-4E8F-9A14-2C5D8E7F9B01}
DEFINE_GUID(DIID_TestMeterEvents, 0x7D3E52A3, 0x6B0C, 0x4E8F, 0x9A, 0x14, 0x2C, 0x5D, 0x8E, 0x7F, 0x9B, 0x01);
// {7D3E52A4-6B0C-4E8F-9A14-2C5D8E7F9B01}
DEFINE_GUID(LIBID_TestMeter, 0x7D3E52A4, 0x6B0C, 0x4E8F, 0x9A, 0x14, 0x2C, 0x5D, 0x8E, 0x7F, 0x9B, 0x01);
// {7D3E52A5-6B0C-4E8F-9A14-2C5D8E7F9B01}
DEFINE_GUID(CLSID_TestMeterPage, 0x7D3E52A5, 0x6B0C, 0x4E8F, 0x9A, 0x14, 0x2C, 0x5D, 0x8E, 0x7F, 0x9B, 0x01);
#define TESTMETER_CLSID_TEXT "{7D3E52A1-6B0C-4E8F-9A14-2C5D8E7F9B01}"
#define TESTMETER_LIBID_TEXT "{7D3E52A4-6B0C-4E8F-9A14-2C5D8E7F9B01}"
#define TESTMETER_PROGID "TESTMETER.TestMeterCtrl.1"

// DISPIDs of the control: its dispatch map's positions, and its events.
enum {
  dispidLevel = 1,
  dispidPeak = 2,
  dispidScale = 3,
  dispidNotifications = 4,
  eventidMeterClick = 1,
};
#endif
