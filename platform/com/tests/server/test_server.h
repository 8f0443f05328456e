// The interfaces and class ids of the test server library, shared by the
// library and the tests that drive it.
#pragma once

#include <win32/com.h>

DEFINE_GUID(CLSID_TestCounter, 0x5A1C0001, 0x7E2B, 0x4C11, 0x9A, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55);
DEFINE_GUID(CLSID_TestGauge, 0x5A1C0002, 0x7E2B, 0x4C11, 0x9A, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55);
DEFINE_GUID(IID_ITestCounter, 0x5A1C0101, 0x7E2B, 0x4C11, 0x9A, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55);
DEFINE_GUID(IID_ITestReset, 0x5A1C0102, 0x7E2B, 0x4C11, 0x9A, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55);
DEFINE_GUID(DIID_TestGauge, 0x5A1C0103, 0x7E2B, 0x4C11, 0x9A, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55);
DEFINE_GUID(DIID_TestGaugeEvents, 0x5A1C0104, 0x7E2B, 0x4C11, 0x9A, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55);
DEFINE_GUID(LIBID_TestServer, 0x5A1C0201, 0x7E2B, 0x4C11, 0x9A, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55);

#define TEST_COUNTER_PROGID "COMTEST.Counter.1"
#define TEST_GAUGE_PROGID "COMTEST.Gauge.1"

DECLARE_INTERFACE_(ITestCounter, IUnknown) {
  STDMETHOD_(LONG, Increment)() PURE;  // slot 3: the new count
  STDMETHOD_(LONG, Count)() PURE;      // slot 4
};
W32_INTERFACE_ID(ITestCounter, IID_ITestCounter);

DECLARE_INTERFACE_(ITestReset, IUnknown) {
  STDMETHOD(Reset)(LONG value) PURE;  // slot 3
};
W32_INTERFACE_ID(ITestReset, IID_ITestReset);

// Members of the gauge's dispatch interface.
enum TestGaugeDispid : DISPID {
  kGaugeLevel = 1,      // short property
  kGaugeColor = 2,      // OLE_COLOR property
  kGaugeCaption = 3,    // read-only text property
  kGaugeSubtract = 4,   // LONG Subtract(LONG a, short b): a - b
  kGaugeGetPeaks = 5,   // void GetPeaks(short* left, short* right): 11 and -7
  kGaugeClick = 6,      // void Click(short left): fires MeterClick(left)
  kGaugeFail = 7,       // void Fail(): raises an exception
  kGaugeSumRaw = 8,     // LONG SumRaw(IUnknown* shorts, short count): a plain pointer sent as VT_UNKNOWN
  kGaugeEcho = 9,       // VARIANT-typed: void Echo(const VARIANT& in, VARIANT* out) copies in to *out
};
// The event of the gauge's outgoing interface.
#define TEST_EVENT_METERCLICK 1
