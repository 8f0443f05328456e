// The base of every device plug-in's object: one COM object with the faces
// IEqDevice, IEqPanel, IEqCrossover and IEqDevice2, answering every slot that
// is the same in all plug-ins (identity, reference and module counts, names,
// text buffers, presets, the reserved slots, the panel order of filters,
// settings, busy handling, port descriptions, About). A device overrides
// the slots that differ; the defaults of the device slots answer "nothing
// there" (-1, empty lists).
#pragma once

#include <afx/ModuleState.h>
#include <plugins/eq_device.h>

#include "panel_slots.h"

#include <cstdint>
#include <string>
#include <vector>

// The filter value slots every device answers from its own model, but the
// bandwidth's setters: a device whose bandwidth is shown but not set declares
// only these.
#define PLUGIN_FILTER_VALUE_SLOTS_BUT_WIDTH                        \
  STDMETHOD(GetFreq)(float* frequency, LONG handle) override;     \
  STDMETHOD(GetGain)(float* gain, LONG handle) override;          \
  STDMETHOD(GetBandwidth)(float* bandwidth, LONG handle) override; \
  STDMETHOD(SetFreq)(LONG handle, float frequency) override;      \
  STDMETHOD(SetGain)(LONG handle, float gain) override;           \
  STDMETHOD(StepFreq)(LONG handle, LONG up) override;             \
  STDMETHOD(StepGain)(LONG handle, LONG up) override

// The nine filter value slots that every device answers from its own model:
// a device object's class declares them with this line and defines them.
#define PLUGIN_FILTER_VALUE_SLOTS                                  \
  PLUGIN_FILTER_VALUE_SLOTS_BUT_WIDTH;                             \
  STDMETHOD(SetBandwidth)(LONG handle, float bandwidth) override; \
  STDMETHOD(StepBandwidth)(LONG handle, LONG up) override

// The slots of a device that lists, flattens and sends its filters one by one.
#define PLUGIN_FILTER_LIST_SLOTS                                          \
  STDMETHOD(GetFilters)(EqFilterHandle** handles, DWORD* count) override; \
  STDMETHOD(FlattenFilter)(LONG handle) override;                         \
  STDMETHOD(FlattenAll)() override;                                       \
  STDMETHOD(SendFilter)(LONG handle) override

// The filter slots of a device that lists, flattens and sends its filters one by one, the value slots with them.
#define PLUGIN_FILTER_SLOTS \
  PLUGIN_FILTER_LIST_SLOTS; \
  PLUGIN_FILTER_VALUE_SLOTS

// The filter slots of a device whose filters' bandwidth is shown but not set.
#define PLUGIN_FIXED_WIDTH_FILTER_SLOTS \
  PLUGIN_FILTER_LIST_SLOTS;             \
  PLUGIN_FILTER_VALUE_SLOTS_BUT_WIDTH

// The crossover edges of the current channel: all of them, the upper and the lower.
#define PLUGIN_EDGE_SLOTS                                              \
  STDMETHOD(GetEdges)(EqFilterHandle** handles, DWORD* count) override;     \
  STDMETHOD(GetUpperEdge)(EqFilterHandle** handles, DWORD* count) override; \
  STDMETHOD(GetLowerEdge)(EqFilterHandle** handles, DWORD* count) override

// The System Control slots of a device that keeps its System Control window itself (not through
// an attached SystemControlSlots), with the window's dialog keys.
#define PLUGIN_SYSTEM_CONTROL_SLOTS               \
  STDMETHOD(OpenSystemControl)() override;       \
  STDMETHOD(CloseSystemControl)() override;      \
  STDMETHOD(IsSystemControlOpen)() override;     \
  STDMETHOD(PreTranslateMessage)(MSG* message) override

// The About box and the configuration dialog, which every device shows in its own form.
#define PLUGIN_ABOUT_AND_CONFIGURE_SLOTS                                                                    \
  STDMETHOD(About)() override;                                                                            \
  STDMETHOD(Configure)(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount, \
                       EqDeviceHandle device, HWND parent) override

// The slots of a device with crossover edges that lists, flattens and sends its filters one by
// one: the edges' slots and the filters'.
#define PLUGIN_FILTER_AND_EDGE_SLOTS \
  PLUGIN_EDGE_SLOTS;                 \
  PLUGIN_FILTER_SLOTS

// The slots of a device's link: the host's timer tick and a new configuration.
#define PLUGIN_LINK_SLOTS                          \
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;   \
  STDMETHOD(Connect)(const char* config) override

class CConfig;

namespace plugin {

// A device's names and version.
struct DeviceIdentity {
  const char* longName;    // maker and model: the host stores it as the device type
  const char* shortName;   // registry key of the settings, EQ program file tag
  const char* version;     // the library's version text
};

class DeviceObject : public IEqDevice, public IEqPanel, public IEqCrossover, public IEqDevice2 {
public:
  explicit DeviceObject(const DeviceIdentity& identity);
  virtual ~DeviceObject();
  DeviceObject(const DeviceObject&) = delete;
  DeviceObject& operator=(const DeviceObject&) = delete;

  // The state of the library the device belongs to: the one current when the device was
  // made (MakeDevice makes its library's state current). Every call from outside the library
  // that reaches its resources or windows makes it current again.
  AFX_MODULE_STATE* ModuleState() const { return m_moduleState; }

  // A handle argument counts in its low 16 bits, sign-extended.
  static EqFilterHandle HandleOf(LONG argument) { return static_cast<EqFilterHandle>(argument & 0xFFFF); }

  // What a panel slot (panel_slot.h) reads of the device and asks of it. While one is
  // attached, the panel slots below and PreTranslateMessage are forwarded to it.
  void AttachPanels(PanelSlots* panels) { m_attachedPanels = panels; }
  // The attached EQ window retitled (PanelTitle) or destroyed.
  void RetitlePanels() {
    if (m_attachedPanels) m_attachedPanels->Retitle();
  }
  void DestroyPanels() {
    if (m_attachedPanels) m_attachedPanels->Destroy();
  }
  // What a device object's destructor does first, while the whole object is still there: the
  // System Control window closed, the EQ window destroyed (what it saves on closing is still
  // there) and the device closed.
  void CloseBeforeDestruction() {
    CloseSystemControl();
    DestroyPanels();
    Close();
  }
  // Likewise the System Control slots, and PreTranslateMessage after the panel's.
  void AttachSystemControl(SystemControlSlots* control) { m_attachedControl = control; }
  HWND MainWindow() const { return m_mainWindow; }
  // What a plug-in's own dialogs and panels ask of the device object: the host, its second face,
  // the host's main window (their owner) and a message box through the host (ShowMessage).
  IEqHost* DialogHost() const { return m_host; }
  IEqHost2* DialogHost2() const { return m_host2; }
  HWND HostWindow() const { return m_mainWindow; }
  int Tell(const std::string& text, UINT flags) { return ShowMessage(text, flags); }
  // Set by a panel's "Config" button: the configuration dialog then offers "System Control...".
  bool ConfigFromPanel() const { return m_configFromPanel; }
  void SetConfigFromPanel() { m_configFromPanel = true; }
  // The host's channel list (SetChannelList) for the panel's device list; whether it
  // changed since the list was last filled (asking clears it).
  const std::vector<std::string>& ChannelNames() const { return m_channelList; }
  const std::string& CurrentChannelName() const { return m_currentChannel; }
  bool TakeChannelListChanged();
  // Fills the panel's controls in window (the host's bar or the EQ window) from the model.
  virtual void FillPanel(HWND) {}
  // The EQ window's title; empty keeps the template's.
  virtual std::string PanelTitle() const { return {}; }

  // IUnknown, shared by the four faces.
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  // IEqDevice: common answers.
  STDMETHOD(Init)(IEqHost* host, EqHostCookie cookie) override;
  STDMETHOD(GetMaxMessageSize)(DWORD* size) override;
  STDMETHOD(Open)(const char* config, DWORD minorId, HWND mainWindow) override;
  STDMETHOD(RequestId)() override { return -1; }
  STDMETHOD(CancelRequests)() override { return S_OK; }
  STDMETHOD(Close)() override { return S_OK; }
  STDMETHOD(IsActive)() override { return m_host ? S_OK : -1; }
  STDMETHOD(About)() override;
  STDMETHOD(GetFilters)(EqFilterHandle** handles, DWORD* count) override { return NoHandles(handles, count); }
  STDMETHOD(GetLinkedFilters)(EqFilterHandle** handles, DWORD* count) override { return NoHandles(handles, count); }
  STDMETHOD(GetEdges)(EqFilterHandle** handles, DWORD* count) override { return NoHandles(handles, count); }
  STDMETHOD(GetLinkedEdges)(EqFilterHandle** handles, DWORD* count) override { return NoHandles(handles, count); }
  STDMETHOD(AddFilter)(float, float, float) override { return -1; }
  STDMETHOD(FlattenFilter)(LONG handle) override { return SetGain(handle, 0.0f); }
  STDMETHOD(FlattenAll)() override { return S_OK; }
  STDMETHOD(SendFilter)(LONG) override { return -1; }
  STDMETHOD(GetFreq)(float*, LONG) override { return -1; }
  STDMETHOD(GetGain)(float*, LONG) override { return -1; }
  STDMETHOD(GetBandwidth)(float*, LONG) override { return -1; }
  STDMETHOD(SetFreq)(LONG, float) override { return -1; }
  STDMETHOD(SetGain)(LONG, float) override { return -1; }
  STDMETHOD(SetBandwidth)(LONG, float) override { return -1; }
  STDMETHOD(StepFreq)(LONG, LONG) override { return -1; }
  STDMETHOD(StepGain)(LONG, LONG) override { return -1; }
  STDMETHOD(StepBandwidth)(LONG, LONG) override { return -1; }
  STDMETHOD(IsProgramPending)() override { return S_OK; }
  STDMETHOD(SetLocal)(LONG flag) override;
  STDMETHOD(IsDetected)() override { return -1; }
  STDMETHOD(GetShortName)(char* buffer, WORD length) override;
  STDMETHOD(GetLongName)(char* buffer, WORD length) override;
  STDMETHOD(GetProgramName)(char* buffer, WORD length, WORD* changed) override;
  STDMETHOD(ProcessShortMessage)(DWORD, DWORD, DWORD) override { return S_OK; }
  STDMETHOD(ProcessExclusive)(MIDIHDR*) override { return S_OK; }
  STDMETHOD(LoadSettings)(const char* productKey, const char* section, LONG presetCount) override;
  STDMETHOD(SaveSettings)(const char* productKey, const char* section) override;
  STDMETHOD(StorePreset)(WORD preset) override { return preset < m_presetCount ? S_OK : -1; }
  STDMETHOD(RecallPreset)(WORD preset) override { return preset < m_presetCount ? S_OK : -1; }
  STDMETHOD(Reserved40)(DWORD) override { return S_OK; }
  STDMETHOD(Reserved41)() override { return -1; }
  STDMETHOD(GetNextFilter)(LONG handle, EqFilterHandle* next) override;
  STDMETHOD(GetPrevFilter)(LONG handle, EqFilterHandle* previous) override;
  STDMETHOD(GetPanelTemplate)(DWORD* templateId, HMODULE* module) override;
  STDMETHOD(SetDialogBar)(HWND bar) override;
  STDMETHOD(OnTimer)(DWORD) override { return S_OK; }
  STDMETHOD(RequestProgram)() override { return S_OK; }
  STDMETHOD(OnCmdMsg)(HWND bar, UINT id, int code, void* extra, void* handlerInfo, DWORD* handled) override;
  STDMETHOD(SelectFilter)(LONG handle) override;
  STDMETHOD(GetPortDescription)(char* buffer, WORD length) override;
  STDMETHOD(GetDefaultPortDescription)(char* buffer, WORD length) override;
  STDMETHOD(Connect)(const char*) override { return S_OK; }
  STDMETHOD(Configure)(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                       EqDeviceHandle device, HWND parent) override;
  STDMETHOD(SetChannelList)(WORD count, const ChannelListName* names, const char* current) override;
  STDMETHOD(GetMinorDevice)(BYTE* id) override;
  STDMETHOD(SetMinorDevice)(BYTE id) override;
  STDMETHOD(Reserved57)() override { return S_OK; }
  STDMETHOD(OpenSystemControl)() override { return m_attachedControl ? m_attachedControl->OpenSystemControl() : S_OK; }
  STDMETHOD(CloseSystemControl)() override {
    return m_attachedControl ? m_attachedControl->CloseSystemControl() : S_OK;
  }
  STDMETHOD(IsSystemControlOpen)() override {
    return m_attachedControl ? m_attachedControl->IsSystemControlOpen() : -1;
  }
  STDMETHOD(PreTranslateMessage)(MSG* message) override;

  // IEqPanel.
  STDMETHOD(SetHost2)(IEqHost2* host) override;
  STDMETHOD(CreatePanel)(HWND parent) override { return m_attachedPanels ? m_attachedPanels->CreatePanel(parent) : -1; }
  STDMETHOD(ShowPanel)(LONG show) override { return m_attachedPanels ? m_attachedPanels->ShowPanel(show) : -1; }
  STDMETHOD(UpdatePanel)() override { return m_attachedPanels ? m_attachedPanels->UpdatePanel() : -1; }

  // The host hears of changes only while enabled (System Control pages hold it back around their writes).
  void NotifyHostIfEnabled(DWORD flag) {
    if (m_notifyEnabled) NotifyHost(flag);
  }
  void SetNotifyEnabled(bool enabled) { m_notifyEnabled = enabled; }
  // Whether the program differs from its stored copy (a memory or file).
  bool Modified() const { return m_modified; }

  // IEqCrossover: a device without edges answers every slot with no handles.
  STDMETHOD(GetUpperEdge)(EqFilterHandle** handles, DWORD* count) override { return NoHandles(handles, count); }
  STDMETHOD(GetLowerEdge)(EqFilterHandle** handles, DWORD* count) override { return NoHandles(handles, count); }
  STDMETHOD(GetOtherEdges)(EqFilterHandle** handles, DWORD* count) override { return NoHandles(handles, count); }
  STDMETHOD(GetLinkedUpperEdge)(EqFilterHandle** handles, DWORD* count) override { return NoHandles(handles, count); }
  STDMETHOD(GetLinkedLowerEdge)(EqFilterHandle** handles, DWORD* count) override { return NoHandles(handles, count); }
  STDMETHOD(GetLinkedOtherEdges)(EqFilterHandle** handles, DWORD* count) override { return NoHandles(handles, count); }

  // IEqDevice2.
  STDMETHOD(GetFilterType)(DWORD*, LONG) override { return -1; }
  STDMETHOD(Reserved4)(DWORD, DWORD) override { return -1; }
  STDMETHOD(ComputeResponse)(double, double, double, DWORD, LONG, const double*, double**) override { return -1; }
  STDMETHOD(Open)(const char* config, DWORD minorId, HWND mainWindow, DWORD mode) override;
  STDMETHOD(GetMode)(DWORD* mode) override;
  STDMETHOD(SetMode)(DWORD mode) override;

  // The host the device was given at Init (null before).
  IEqHost* EqHost() const { return m_host; }
  // The host's name of minor device id (a channel); empty when the host lists none.
  std::string HostMinorDeviceName(int id) const;
  // The EQ window's title for minor device id: the host's name of that channel, else the short name.
  std::string PanelTitleFor(int id) const;

protected:
  // Whether QueryInterface answers IEqDevice2.
  virtual bool OffersDevice2() const { return true; }
  // The largest system-exclusive message the device sends (at least 256 is used by the host).
  virtual DWORD MaxMessageSize() const { return 256; }
  // The current and default configuration strings.
  virtual std::string PortDescription() const { return DefaultPortDescription(); }
  virtual std::string DefaultPortDescription() const = 0;
  // Whether GetPortDescription needs room for the text's terminating zero; a device of the later
  // template copies a text exactly as long as the buffer without one (the host terminates its
  // buffers itself).
  virtual bool PortTextNeedsTerminator() const { return true; }
  // Settings below the device's own key (its short name); the store's Init has run.
  virtual void LoadValues(CConfig&, const char*) {}
  virtual void SaveValues(CConfig&, const char*) {}
  // Program name for the host's title; empty and unchanged when none.
  virtual std::string ProgramName(bool* changed) const;
  // The device's lowest and highest minor-device ids.
  virtual BYTE FirstMinorDevice() const { return 0; }
  virtual BYTE LastMinorDevice() const { return 0; }
  virtual void MinorDeviceChanged() {}
  // What GetMode adds to the kept bits.
  virtual DWORD ModeState() const { return 0; }
  // A device-specific Open after the mode bits and main window are kept; -1 fails.
  virtual HRESULT OpenDevice(const char*, DWORD) { return S_OK; }
  virtual void ModeChanged() {}
  virtual void PanelChanged() {}

  // Copies text into a caller's buffer of length bytes, cut with a terminating zero.
  static void CopyName(const std::string& text, char* buffer, WORD length);
  // Fails (-1, nothing written) when the buffer cannot hold text and its zero.
  static HRESULT CopyWhole(const std::string& text, char* buffer, WORD length);
  // Fails (-1, nothing written) when the buffer is shorter than text; else copies text, and its
  // zero when there is room for it.
  static HRESULT CopyFitting(const std::string& text, char* buffer, WORD length);
  static HRESULT NoHandles(EqFilterHandle** handles, DWORD* count);

public:
  // Sets the host's busy flag for the life of the object, restoring the old value.
  class BusyScope {
  public:
    BusyScope(IEqHost* host, LONG value);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    IEqHost* m_host;
    short m_previous = 0;
  };

protected:
  // After a configuration dialog's OK: the port description into the host's
  // buffer and records kept for the host; S_OK, or -1 after saying so when the
  // text does not fit.
  HRESULT HandOverConfiguration(char* config, WORD length, WORD* count, MinorDevice** entries,
                                std::vector<MinorDevice> records);
  // Shows text through the host (flags: 48 warning, 36 question, 0 plain); the box's result.
  int ShowMessage(const std::string& text, UINT flags);
  // Writes a whole EQ program file. When it cannot be written the user is told
  // and false comes back: the caller keeps its program name and modified state.
  bool StoreProgramFile(const std::string& path, const std::vector<uint8_t>& bytes);
  void NotifyHost(DWORD setTitle);
  // The program now differs (or not) from its stored copy: the host hears
  // of it when that changed, or always when forced.
  void SetModifiedState(bool modified, bool forced);

  const DeviceIdentity& m_identity;
  IEqHost* m_host = nullptr;
  IEqHost2* m_host2 = nullptr;
  EqHostCookie m_cookie = 0;
  HWND m_mainWindow = nullptr;
  DWORD m_mode = 0;
  LONG m_local = 0;
  LONG m_presetCount = 0;
  BYTE m_minorDevice = 0;
  EqFilterHandle m_selected = -1;
  HWND m_hostBar = nullptr;
  std::vector<std::string> m_channelList;
  std::string m_currentChannel;
  bool m_refillChannels = false;
  std::vector<MinorDevice> m_configuredChannels;
  bool m_notifyEnabled = true;
  bool m_modified = false;
  bool m_configFromPanel = false;

private:
  // The elements of the current channel in panel order: filters, then edges.
  std::vector<EqFilterHandle> PanelOrder();
  // The element after (forward) or before handle in panel order, wrapping.
  HRESULT StepInPanelOrder(LONG handle, EqFilterHandle* result, bool forward);
  AFX_MODULE_STATE* const m_moduleState = AfxGetModuleState();
  ULONG m_references = 0;
  PanelSlots* m_attachedPanels = nullptr;
  SystemControlSlots* m_attachedControl = nullptr;
};

}  // namespace plugin
