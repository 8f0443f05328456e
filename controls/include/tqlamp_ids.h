// The LED indicator control: its class ids and dispatch ids, for the control
// library, its tests and the program's wrapper.
#pragma once

#include <win32/com_core.h>

// {E07039E0-30A6-11D0-B2DA-444553540000}
DEFINE_GUID(LIBID_TQLAMPLib, 0xE07039E0, 0x30A6, 0x11D0, 0xB2, 0xDA, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
// {E07039E1-30A6-11D0-B2DA-444553540000}
DEFINE_GUID(DIID__DTqlamp, 0xE07039E1, 0x30A6, 0x11D0, 0xB2, 0xDA, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
// {E07039E2-30A6-11D0-B2DA-444553540000}
DEFINE_GUID(DIID__DTqlampEvents, 0xE07039E2, 0x30A6, 0x11D0, 0xB2, 0xDA, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
// {E07039E3-30A6-11D0-B2DA-444553540000}
DEFINE_GUID(CLSID_Tqlamp, 0xE07039E3, 0x30A6, 0x11D0, 0xB2, 0xDA, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
// {E07039E4-30A6-11D0-B2DA-444553540000}
DEFINE_GUID(CLSID_TqlampPropPage, 0xE07039E4, 0x30A6, 0x11D0, 0xB2, 0xDA, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);

#define TQLAMP_PROGID "TQLAMP.TqlampCtrl.1"
#define TQLAMP_PAGE_PROGID "TQLAMP.TqlampPropPage.1"

// Dispatch ids of _DTqlamp (the stock ForeColor, BackColor and Enabled keep theirs).
enum TqlampDispid {
  dispidTqlampDirection = 1,
  dispidTqlampType = 2,
  dispidTqlampCheck = 3,
  dispidTqlampBevel = 4,
  dispidTqlampSetQuadrants = 5,
  dispidTqlampSetActive = 6,
};

// Figures (Type).
enum TqlampType { tqlampLamp = 0, tqlampArrow = 1, tqlampQuadrants = 2, tqlampButton = 3 };
// Arrow directions (Direction); any other value points up.
enum TqlampDirection { tqlampUp = 1, tqlampLeft = 2, tqlampRight = 3, tqlampDown = 4 };
