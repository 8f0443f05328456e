// The interfaces of an external-device plug-in object: IEqDevice (primary),
// IEqPanel (its EQ panel window), IEqCrossover (crossover edges) and the
// optional IEqDevice2. Every method returns a 32-bit result: 0 success, -1
// failure (a question answers 0 for yes, -1 for no). Filter handles travel in
// 32-bit arguments of which the low 16 bits count. The slot numbers are those
// of the interface tables.
#pragma once

#include <plugins/eq_host.h>
#include <plugins/minor_device.h>
#include <win32/com_core.h>
#include <win32/mm.h>
#include <win32/user.h>

// Declares the method tables through which the program drives one external equalizer object. The
// device receives its host pointer and cookie in Init and sends messages out through that host,
// while incoming messages reach it through ProcessShortMessage and ProcessExclusive. Filters are
// named by short handles that the listing calls hand out and the get, set, step and send calls
// take back. The panel, crossover and second device interfaces have their own identifiers for
// QueryInterface. Both sides call by slot position, so the order of declarations is part of the
// contract.
DEFINE_GUID(IID_IEqDevice, 0x6200D288, 0x8038, 0x11D1, 0xB2, 0xE3, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
DEFINE_GUID(IID_IEqPanel, 0x6200D286, 0x8038, 0x11D1, 0xB2, 0xE3, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
DEFINE_GUID(IID_IEqCrossover, 0x6200D285, 0x8038, 0x11D1, 0xB2, 0xE3, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
DEFINE_GUID(IID_IEqDevice2, 0x6200D28B, 0x8038, 0x11D1, 0xB2, 0xE3, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);

// A filter handle: 0..n-1 filters, crossover edges by the device's numbering, -1 none.
typedef short EqFilterHandle;

// Redeclaring the three IUnknown methods overrides the inherited ones and adds no slots, so Init
// lands in slot 3. Removing a method shifts everything after it: without Reserved40, GetNextFilter
// would move from slot 42 to 41, and a plug-in built against the old table would run a different
// method. A separate interface such as IEqDevice2 can add methods without moving these.
DECLARE_INTERFACE_(IEqDevice, IUnknown) {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) PURE;                           // 0
  STDMETHOD_(ULONG, AddRef)() PURE;                                                  // 1
  STDMETHOD_(ULONG, Release)() PURE;                                                 // 2
  // The cookie has to be kept with the host pointer, because IEqHost takes it back in
  // SendShortMessage, SendLongMessage, UpdateEqStatus, ConfigureDevice and GetMinorDevices.
  STDMETHOD(Init)(IEqHost* host, EqHostCookie cookie) PURE;                          // 3
  STDMETHOD(GetMaxMessageSize)(DWORD* size) PURE;                                    // 4
  STDMETHOD(Open)(const char* config, DWORD minorId, HWND mainWindow) PURE;          // 5
  STDMETHOD(RequestId)() PURE;                                                       // 6
  STDMETHOD(CancelRequests)() PURE;                                                  // 7
  STDMETHOD(Close)() PURE;                                                           // 8
  // A plain truth test reads this answer backwards, since yes is 0. A no is -1, which FAILED()
  // also reports as an error, so the caller cannot tell a no from a failed call.
  STDMETHOD(IsActive)() PURE;                                                        // 9
  STDMETHOD(About)() PURE;                                                           // 10
  // The array address comes back through the first argument, and the caller passes no capacity;
  // count is the only bound on reading it.
  STDMETHOD(GetFilters)(EqFilterHandle** handles, DWORD* count) PURE;                // 11
  STDMETHOD(GetLinkedFilters)(EqFilterHandle** handles, DWORD* count) PURE;          // 12
  STDMETHOD(GetEdges)(EqFilterHandle** handles, DWORD* count) PURE;                  // 13
  STDMETHOD(GetLinkedEdges)(EqFilterHandle** handles, DWORD* count) PURE;            // 14
  STDMETHOD(AddFilter)(float frequency, float gain, float bandwidth) PURE;           // 15
  // An implementation cuts the handle to a short before using it: 0x00010002 means filter 2, and
  // both 0xFFFFFFFF and 0x0000FFFF mean -1, no filter. Comparing the full 32 bits would miss the
  // second form.
  STDMETHOD(FlattenFilter)(LONG handle) PURE;                                        // 16
  STDMETHOD(FlattenAll)() PURE;                                                      // 17
  STDMETHOD(SendFilter)(LONG handle) PURE;                                           // 18
  STDMETHOD(GetFreq)(float* frequency, LONG handle) PURE;                            // 19
  STDMETHOD(GetGain)(float* gain, LONG handle) PURE;                                 // 20
  STDMETHOD(GetBandwidth)(float* bandwidth, LONG handle) PURE;                       // 21
  // The handle comes first here but last in GetFreq. Swapped arguments still compile through
  // implicit conversion: SetFreq(1000.0f, 2) would address handle 1000 and ask for a frequency of
  // 2.
  STDMETHOD(SetFreq)(LONG handle, float frequency) PURE;                             // 22
  STDMETHOD(SetGain)(LONG handle, float gain) PURE;                                  // 23
  STDMETHOD(SetBandwidth)(LONG handle, float bandwidth) PURE;                        // 24
  // Only a direction is passed, so the device chooses the size of the step; a caller that needs
  // the new value reads it with GetFreq.
  STDMETHOD(StepFreq)(LONG handle, LONG up) PURE;                                    // 25
  STDMETHOD(StepGain)(LONG handle, LONG up) PURE;                                    // 26
  STDMETHOD(StepBandwidth)(LONG handle, LONG up) PURE;                               // 27
  STDMETHOD(IsProgramPending)() PURE;                                                // 28
  STDMETHOD(SetLocal)(LONG flag) PURE;                                               // 29
  STDMETHOD(IsDetected)() PURE;                                                      // 30
  // The length is a WORD, so a buffer size of 65536 would arrive as 0.
  STDMETHOD(GetShortName)(char* buffer, WORD length) PURE;                           // 31
  STDMETHOD(GetLongName)(char* buffer, WORD length) PURE;                            // 32
  STDMETHOD(GetProgramName)(char* buffer, WORD length, WORD* changed) PURE;          // 33
  STDMETHOD(ProcessShortMessage)(DWORD status, DWORD data1, DWORD data2) PURE;       // 34
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) PURE;                                 // 35
  STDMETHOD(LoadSettings)(const char* productKey, const char* section, LONG presetCount) PURE;  // 36
  STDMETHOD(SaveSettings)(const char* productKey, const char* section) PURE;         // 37
  STDMETHOD(StorePreset)(WORD preset) PURE;                                          // 38
  STDMETHOD(RecallPreset)(WORD preset) PURE;                                         // 39
  STDMETHOD(Reserved40)(DWORD value) PURE;                                           // 40
  STDMETHOD(Reserved41)() PURE;                                                      // 41
  STDMETHOD(GetNextFilter)(LONG handle, EqFilterHandle* next) PURE;                  // 42
  STDMETHOD(GetPrevFilter)(LONG handle, EqFilterHandle* previous) PURE;              // 43
  // Resource ids are unique only within one module, so the template id has to be used together
  // with the module returned beside it.
  STDMETHOD(GetPanelTemplate)(DWORD* templateId, HMODULE* module) PURE;              // 44
  STDMETHOD(SetDialogBar)(HWND bar) PURE;                                            // 45
  STDMETHOD(OnTimer)(DWORD elapsedMs) PURE;                                          // 46
  STDMETHOD(RequestProgram)() PURE;                                                  // 47
  // Whether the command was consumed travels in handled, because the return value already carries
  // the success or failure of the call.
  STDMETHOD(OnCmdMsg)(HWND bar, UINT id, int code, void* extra, void* handlerInfo, DWORD* handled) PURE;  // 48
  STDMETHOD(SelectFilter)(LONG handle) PURE;                                         // 49
  STDMETHOD(GetPortDescription)(char* buffer, WORD length) PURE;                     // 50
  STDMETHOD(GetDefaultPortDescription)(char* buffer, WORD length) PURE;              // 51
  STDMETHOD(Connect)(const char* config) PURE;                                       // 52
  // The config buffer is writable and bounded by length, so edited text can go back in place. The
  // entries are packed 22-byte records, which puts entry 3 at byte 66. The device handle is the
  // value that IEqHost::IsMinorNameInUse expects beside a name.
  STDMETHOD(Configure)(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                       EqDeviceHandle device, HWND parent) PURE;                     // 53
  // Names lie back to back in 20-byte cells, so name 2 starts at byte 40; count gives the number
  // of cells, not bytes.
  STDMETHOD(SetChannelList)(WORD count, const ChannelListName* names, const char* current) PURE;  // 54
  STDMETHOD(GetMinorDevice)(BYTE* id) PURE;                                          // 55
  // The id is a single byte, while Open takes it as a DWORD. A value of 256 would arrive here as
  // 0, and 255 is the id that marks the whole device rather than a channel.
  STDMETHOD(SetMinorDevice)(BYTE id) PURE;                                           // 56
  STDMETHOD(Reserved57)() PURE;                                                      // 57
  STDMETHOD(OpenSystemControl)() PURE;                                               // 58
  STDMETHOD(CloseSystemControl)() PURE;                                              // 59
  STDMETHOD(IsSystemControlOpen)() PURE;                                             // 60
  STDMETHOD(PreTranslateMessage)(MSG* message) PURE;                                 // 61
};
W32_INTERFACE_ID(IEqDevice, IID_IEqDevice);

DECLARE_INTERFACE_(IEqPanel, IUnknown) {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) PURE;  // 0
  STDMETHOD_(ULONG, AddRef)() PURE;                         // 1
  STDMETHOD_(ULONG, Release)() PURE;                        // 2
  // IEqHost2 has no identifier, so a panel cannot get it by querying the IEqHost it already holds;
  // this call hands it over.
  STDMETHOD(SetHost2)(IEqHost2* host) PURE;                 // 3
  STDMETHOD(CreatePanel)(HWND parent) PURE;                 // 4
  STDMETHOD(ShowPanel)(LONG show) PURE;                     // 5
  STDMETHOD(UpdatePanel)() PURE;                            // 6
};
W32_INTERFACE_ID(IEqPanel, IID_IEqPanel);

// Each method returns a one-element handle array and a count of 0 or 1.
DECLARE_INTERFACE_(IEqCrossover, IUnknown) {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) PURE;                         // 0
  STDMETHOD_(ULONG, AddRef)() PURE;                                                // 1
  STDMETHOD_(ULONG, Release)() PURE;                                               // 2
  // Success does not imply an edge: with a count of 0 the first array element must not be read.
  STDMETHOD(GetUpperEdge)(EqFilterHandle** handles, DWORD* count) PURE;            // 3
  STDMETHOD(GetLowerEdge)(EqFilterHandle** handles, DWORD* count) PURE;            // 4
  STDMETHOD(GetOtherEdges)(EqFilterHandle** handles, DWORD* count) PURE;           // 5
  STDMETHOD(GetLinkedUpperEdge)(EqFilterHandle** handles, DWORD* count) PURE;      // 6
  STDMETHOD(GetLinkedLowerEdge)(EqFilterHandle** handles, DWORD* count) PURE;      // 7
  STDMETHOD(GetLinkedOtherEdges)(EqFilterHandle** handles, DWORD* count) PURE;     // 8
};
W32_INTERFACE_ID(IEqCrossover, IID_IEqCrossover);

// Mode bits of IEqDevice2::Open, GetMode and SetMode.
constexpr DWORD kEqModeOnline = 0x2;
// The two bits are independent, and both together give 0x6. SetMode takes a whole mode word, so
// changing one bit starts from the value of GetMode: clearing the online bit of 0x6 leaves 0x4.
constexpr DWORD kEqModeProgramRead = 0x4;

DECLARE_INTERFACE_(IEqDevice2, IUnknown) {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) PURE;                           // 0
  STDMETHOD_(ULONG, AddRef)() PURE;                                                  // 1
  STDMETHOD_(ULONG, Release)() PURE;                                                 // 2
  STDMETHOD(GetFilterType)(DWORD* typeCode, LONG handle) PURE;                       // 3
  STDMETHOD(Reserved4)(DWORD first, DWORD second) PURE;                              // 4
  // No handle is passed: the curve depends on the values given, so it can be asked for settings
  // that no filter currently has. The frequencies array must hold at least points elements.
  STDMETHOD(ComputeResponse)(double frequency, double gain, double bandwidth, DWORD typeCode, LONG points,
                             const double* frequencies, double** response) PURE;    // 5
  // This differs from IEqDevice::Open by the mode argument, so one class can override both as
  // overloads, each in its own table.
  STDMETHOD(Open)(const char* config, DWORD minorId, HWND mainWindow, DWORD mode) PURE;  // 6
  STDMETHOD(GetMode)(DWORD* mode) PURE;                                              // 7
  STDMETHOD(SetMode)(DWORD mode) PURE;                                               // 8
};
W32_INTERFACE_ID(IEqDevice2, IID_IEqDevice2);
