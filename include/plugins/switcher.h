// The switcher plug-in interface ISwitcher and the switcher host's callback
// interface ISwitcherHost. Every method returns a 32-bit result, 0 or
// non-negative for success. Slots the program never calls keep their places.
#pragma once

#include <win32/com_core.h>
#include <win32/user.h>

// Names a configured switcher record; comes back unchanged. Pointer-sized.
typedef DWORD_PTR SwitcherHandle;

// Buffer sizes the host passes.
constexpr int kSwitcherConfigSize = 1024;
// The size includes the terminating zero, so a name has at most 19 bytes.
constexpr int kSwitcherNameSize = 20;
constexpr int kSwitcherTypeNameSize = 256;

DEFINE_GUID(IID_ISwitcherHost, 0xC754B841, 0xDAF1, 0x11D6, 0x9D, 0x58, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
DEFINE_GUID(IID_ISwitcher, 0xC754B842, 0xDAF1, 0x11D6, 0x9D, 0x58, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);

// The program implements this side and the plug-in calls it, having received the pointer in
// ISwitcher::Init. Success is any non-negative result, so callers should test the sign and not
// compare with 0.
DECLARE_INTERFACE_(ISwitcherHost, IUnknown) {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) PURE;                              // 0
  STDMETHOD_(ULONG, AddRef)() PURE;                                                     // 1
  STDMETHOD_(ULONG, Release)() PURE;                                                    // 2
  STDMETHOD(IsReady)() PURE;                                                            // 3
  // An unused slot must keep its parameter list as well as its place. Under 32-bit stdcall the
  // called method removes its own arguments, here five DWORDs and the object pointer, 24 bytes in
  // all; another list would unbalance the stack if the slot were called.
  STDMETHOD(Reserved4)(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e) PURE;               // 4
  STDMETHOD(Reserved5)(DWORD a, DWORD b) PURE;                                          // 5
  STDMETHOD(ShowMessage)(const char* text, UINT flags, int* result) PURE;               // 6
  STDMETHOD(UseAccelTable)(DWORD flag) PURE;                                            // 7
  STDMETHOD(RestoreAccelTable)() PURE;                                                  // 8
  // The old value comes back so that nested users can restore it. It is a short while the new one
  // is a LONG, so only values from -32768 to 32767 can make the round trip.
  STDMETHOD(SetBusy)(LONG value, short* previous) PURE;                                 // 9
  STDMETHOD(ConfigureSwitcher)(SwitcherHandle switcher) PURE;                           // 10
  STDMETHOD(IsSwitcherNameInUse)(const char* name, SwitcherHandle switcher) PURE;       // 11
  STDMETHOD(PumpMessages)(UINT first, UINT last) PURE;                                  // 12
};
W32_INTERFACE_ID(ISwitcherHost, IID_ISwitcherHost);

// There is no open or close call as in IEqDevice. Calls about one configured switcher name it each
// time by its config text, its handle or both, so an implementation should not assume that
// successive calls concern the same record.
DECLARE_INTERFACE_(ISwitcher, IUnknown) {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) PURE;                                   // 0
  STDMETHOD_(ULONG, AddRef)() PURE;                                                          // 1
  STDMETHOD_(ULONG, Release)() PURE;                                                         // 2
  STDMETHOD(Init)(ISwitcherHost* host) PURE;                                                 // 3
  STDMETHOD(Reserved4)() PURE;                                                               // 4
  STDMETHOD(Reserved5)() PURE;                                                               // 5
  STDMETHOD(GetTypeName)(char* buffer, LONG size) PURE;                                      // 6
  STDMETHOD(Reserved7)() PURE;                                                               // 7
  STDMETHOD(Reserved8)() PURE;                                                               // 8
  STDMETHOD(LoadSettings)(const char* productKey, const char* configPath) PURE;              // 9
  STDMETHOD(SaveSettings)(const char* productKey, const char* configPath) PURE;              // 10
  STDMETHOD(OnTimer)(DWORD periodMs) PURE;                                                   // 11
  STDMETHOD(GetDefaultConfig)(char* buffer, LONG size) PURE;                                 // 12
  // Both text buffers are writable and have separate sizes, 1024 bytes for the config and 20 for
  // the name with the host's constants. Results must fit those limits, zero included.
  STDMETHOD(Configure)(char* config, LONG configSize, char* name, LONG nameSize, SwitcherHandle switcher,
                       HWND mainWindow) PURE;                                                // 13
  // Neither config nor handle is passed, so the answer cannot vary with the configured record the
  // caller has in mind.
  STDMETHOD(GetNumOutputs)(LONG* count) PURE;                                                // 14
  STDMETHOD(GetNumInputs)(LONG* count) PURE;                                                 // 15
  // 16 to 19, 22 and 23 serve the system preset editor.
  STDMETHOD(GetPresetListCount)(LONG index, LONG* count) PURE;                               // 16
  STDMETHOD(GetPresetListCount2)(LONG index, LONG* count) PURE;                              // 17
  STDMETHOD(GetPresetDefault)(LONG zero, LONG* value) PURE;                                  // 18
  STDMETHOD(GetPresetDefault2)(LONG zero, LONG* value) PURE;                                 // 19
  STDMETHOD(GetOutputName)(LONG index, char* buffer, LONG size, LONG* available) PURE;       // 20
  STDMETHOD(GetInputName)(LONG index, char* buffer, LONG size, LONG* available) PURE;        // 21
  // The index selects a list and the item an entry in it; GetPresetListCount gives the number of
  // entries for the same index. The methods ending in 2 form a second such pair, and counts from
  // one pair do not bound the other.
  STDMETHOD(GetPresetListItem)(LONG index, LONG item, char* buffer, LONG size) PURE;         // 22
  STDMETHOD(GetPresetListItem2)(LONG index, LONG item, char* buffer, LONG size) PURE;        // 23
  // Three int[2] arrays and their length 2.
  STDMETHOD(GetProgram)(const char* config, int* first, int* second, int* third, LONG length) PURE;   // 24
  // The length counts elements, not bytes: 2 stands for 8 bytes in each array. The pointers are
  // not const, so the signature does not promise a caller that its arrays stay unchanged.
  STDMETHOD(SetProgram)(const char* config, int* first, int* second, int* third, LONG length) PURE;   // 25
  STDMETHOD(Reserved26)() PURE;                                                              // 26
  STDMETHOD(ShowPanel)(HWND mainFrame, const char* config, const char* name, SwitcherHandle switcher) PURE;  // 27
  STDMETHOD(GetLink)(char* data, LONG dataSize, char* name, LONG nameSize, SwitcherHandle switcher) PURE;  // 28
  // Unlike GetLink, this passes no sizes, so both strings must be zero-terminated.
  STDMETHOD(SetLink)(const char* data, const char* name, SwitcherHandle switcher) PURE;     // 29
  STDMETHOD(Remove)(SwitcherHandle switcher) PURE;                                           // 30
};
W32_INTERFACE_ID(ISwitcher, IID_ISwitcher);
