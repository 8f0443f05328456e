// The callback interfaces the program offers to its external-device plug-ins:
// IEqHost (the device host's primary face) and IEqHost2 (its second face,
// handed over through IEqPanel::SetHost2). Every method returns a 32-bit
// result; the slot numbers are those of the interface tables.
#pragma once

#include <plugins/minor_device.h>
#include <win32/com_core.h>
#include <win32/mm.h>

// Opaque values that cross the interfaces and come back unchanged: the type
// cookie (names the plug-in type) and the device handle (names a configured
// device record). Pointer-sized.
typedef DWORD_PTR EqHostCookie;
typedef DWORD_PTR EqDeviceHandle;

DEFINE_GUID(IID_IEqHost, 0x6200D282, 0x8038, 0x11D1, 0xB2, 0xE3, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);

DECLARE_INTERFACE_(IEqHost, IUnknown) {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) PURE;                    // 0
  STDMETHOD_(ULONG, AddRef)() PURE;                                           // 1
  STDMETHOD_(ULONG, Release)() PURE;                                          // 2
  STDMETHOD(IsDeviceSelected)() PURE;                                         // 3
  STDMETHOD(SendShortMessage)(EqHostCookie cookie, DWORD channel, DWORD status, DWORD data1,
                              DWORD data2) PURE;                              // 4
  STDMETHOD(SendLongMessage)(EqHostCookie cookie, MIDIHDR* header) PURE;      // 5
  STDMETHOD(UpdateEqStatus)(EqHostCookie cookie, DWORD setTitle) PURE;        // 6
  STDMETHOD(ShowMessage)(const char* text, UINT flags, int* result) PURE;     // 7
  STDMETHOD(UseAccelTable)(DWORD flag) PURE;                                  // 8
  STDMETHOD(RestoreAccelTable)() PURE;                                        // 9
  STDMETHOD(SetBusy)(LONG value, short* previous) PURE;                      // 10
  STDMETHOD(ShowDeviceList)() PURE;                                           // 11
  STDMETHOD(SelectDevice)(const char* displayName) PURE;                      // 12
  STDMETHOD(GetEqCurveMode)(short* mode) PURE;                                // 13
  STDMETHOD(SetEqCurveMode)(LONG mode) PURE;                                  // 14
  STDMETHOD(SetSelectedFilter)(DWORD index) PURE;                             // 15
  STDMETHOD(SetDeviceConfig)(const char* config) PURE;                        // 16
  STDMETHOD(ConfigureDevice)(EqHostCookie cookie) PURE;                       // 17
  STDMETHOD(IsMinorNameInUse)(const char* name, EqDeviceHandle device) PURE;  // 18
  STDMETHOD(GetMinorDevices)(EqHostCookie cookie, WORD* count, MinorDevice** entries) PURE;  // 19
  STDMETHOD(UpdateChannels)() PURE;                                           // 20
  STDMETHOD(PumpMessages)(UINT first, UINT last) PURE;                        // 21
};
W32_INTERFACE_ID(IEqHost, IID_IEqHost);

// No identifier: QueryInterface does not answer it.
DECLARE_INTERFACE_(IEqHost2, IUnknown) {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) PURE;                     // 0
  STDMETHOD_(ULONG, AddRef)() PURE;                                            // 1
  STDMETHOD_(ULONG, Release)() PURE;                                           // 2
  STDMETHOD(ShowDevicePopup)(LONG screenX, LONG screenY) PURE;                 // 3
  STDMETHOD(IsDeviceNameInUse)(const char* name, EqDeviceHandle device) PURE;  // 4
};
