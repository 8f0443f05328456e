// The level meter control: its class ids, dispatch ids and event ids, for the
// control library, its tests and the program's wrapper.
#pragma once

#include <win32/com_core.h>

// {CC9F9302-59CE-11D1-B2E3-444553540000}
DEFINE_GUID(LIBID_TQGAUGELib, 0xCC9F9302, 0x59CE, 0x11D1, 0xB2, 0xE3, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
// {CC9F9307-59CE-11D1-B2E3-444553540000}
DEFINE_GUID(DIID__DTqgauge, 0xCC9F9307, 0x59CE, 0x11D1, 0xB2, 0xE3, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
// {CC9F9308-59CE-11D1-B2E3-444553540000}
DEFINE_GUID(DIID__DTqgaugeEvents, 0xCC9F9308, 0x59CE, 0x11D1, 0xB2, 0xE3, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
// {CC9F9309-59CE-11D1-B2E3-444553540000}
DEFINE_GUID(CLSID_Tqgauge, 0xCC9F9309, 0x59CE, 0x11D1, 0xB2, 0xE3, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
// {CC9F930A-59CE-11D1-B2E3-444553540000}
DEFINE_GUID(CLSID_TqgaugePropPage, 0xCC9F930A, 0x59CE, 0x11D1, 0xB2, 0xE3, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);

#define TQGAUGE_PROGID "TQGAUGE.TqgaugeCtrl.1"
#define TQGAUGE_PAGE_PROGID "TQGAUGE.TqgaugePropPage.1"

// Dispatch ids of _DTqgauge (the stock BackColor and ForeColor keep theirs).
enum TqgaugeDispid {
  dispidTqgaugeLightWidth = 1,
  dispidTqgaugeLightHeight = 2,
  dispidTqgaugeMeterBorder = 3,
  dispidTqgaugeMeterBevel = 4,
  dispidTqgaugeLightBevel = 5,
  dispidTqgaugeNumLights = 6,
  dispidTqgaugeShowPeak = 7,
  dispidTqgaugeSPL = 8,
  dispidTqgaugePeakDuration = 9,
  dispidTqgaugeNumAverages = 10,
  dispidTqgaugeShowText = 11,
  dispidTqgaugeType = 12,
  dispidTqgaugeBevelDepth = 13,
  dispidTqgaugeValue1 = 14,
  dispidTqgaugeValue2 = 15,
  dispidTqgaugeMeterBackColor = 16,
  dispidTqgaugeShadowColor = 17,
  dispidTqgaugeHighlightColor = 18,
  dispidTqgaugeSetValues = 19,
  dispidTqgaugeSetBevels = 20,
  dispidTqgaugeSetThresholds = 21,
  dispidTqgaugeSetLogFont = 22,
  dispidTqgaugeSetNumAndThresholds = 23,
  dispidTqgaugeClearPeak = 24,
  dispidTqgaugeSetMeterColor = 25,
  dispidTqgaugeGetPeaks = 26,
  dispidTqgaugeSet3Values = 27,
  dispidTqgaugeGet3Peaks = 28,
  dispidTqgaugeGet3Values = 29,
  dispidTqgaugeSetBitmap = 30,
  dispidTqgaugeSetBitmapOffsets = 31,
};

// Events of _DTqgaugeEvents.
enum TqgaugeEventid {
  eventidTqgaugeMeterClick = 1,  // MeterClick(short bLeft)
};
