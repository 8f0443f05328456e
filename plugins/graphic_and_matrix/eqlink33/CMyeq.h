// The device object of the two-channel parametric equalizer: twelve filters
// in four access modes (Mono, Channel 1, Channel 2, Linked), the program
// snapshot that tells whether the model was changed, the conversation
// through the host's MIDI ports (identification, program reads of both
// channels, NRPN parameter writes, program changes, polling and loss),
// stored programs on the unit and in EQ program files.
#pragma once

#include <device_link.h>
#include <device_object.h>
#include <dialog_device.h>
#include <midi_block.h>
#include <panel_commands.h>
#include <panel_slot.h>
#include <program_dialog.h>
#include <request_cycle.h>
#include <window_place.h>

#include <string>
#include <vector>

#include "dialog_templates.h"
#include "filter_model.h"
#include "varicurve_panel.h"
#include "varicurve_wire.h"

class CMyeq : public plugin::DeviceObject,
              public plugin::DialogDevice,
              public midieq::ProgramDialogOwner,
              public midieq::PanelOwner {
public:
  static const plugin::DeviceIdentity kIdentity;

  CMyeq();
  ~CMyeq() override;

  // IEqDevice.
  STDMETHOD(RequestId)() override;
  STDMETHOD(CancelRequests)() override;
  STDMETHOD(Close)() override;
  STDMETHOD(IsActive)() override { return m_host ? S_OK : -1; }
  STDMETHOD(About)() override;
  STDMETHOD(GetFilters)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(GetLinkedFilters)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(FlattenFilter)(LONG handle) override;
  STDMETHOD(FlattenAll)() override;
  STDMETHOD(SendFilter)(LONG handle) override;
  STDMETHOD(GetFreq)(float* frequency, LONG handle) override;
  STDMETHOD(GetGain)(float* gain, LONG handle) override;
  STDMETHOD(GetBandwidth)(float* bandwidth, LONG handle) override;
  STDMETHOD(SetFreq)(LONG handle, float frequency) override;
  STDMETHOD(SetGain)(LONG handle, float gain) override;
  STDMETHOD(SetBandwidth)(LONG handle, float bandwidth) override;
  STDMETHOD(StepFreq)(LONG handle, LONG up) override;
  STDMETHOD(StepGain)(LONG handle, LONG up) override;
  STDMETHOD(StepBandwidth)(LONG handle, LONG up) override;
  STDMETHOD(IsProgramPending)() override;
  STDMETHOD(IsDetected)() override { return Detected() ? S_OK : -1; }
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;
  STDMETHOD(RequestProgram)() override;
  STDMETHOD(Connect)(const char* config) override;
  STDMETHOD(Configure)(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                       EqDeviceHandle device, HWND parent) override;
  STDMETHOD(GetMinorDevice)(BYTE* id) override;
  STDMETHOD(SetMinorDevice)(BYTE id) override;
  STDMETHOD(OpenSystemControl)() override { return -1; }
  STDMETHOD(CloseSystemControl)() override { return -1; }
  STDMETHOD(IsSystemControlOpen)() override { return -1; }

  // The model.
  const varicurve::Model& Model() const { return m_model; }
  int Access() const { return m_model.access; }
  int Channel() const { return m_channel; }
  bool Modified() const { return m_modified; }
  const std::string& CurrentProgramName() const { return m_programName; }
  // Changes the access mode: on the unit too when device, the host told when tellHost. 0 when the unit refused.
  int SetAccess(int access, bool device, bool tellHost);
  // The output gain the panel shows (channel 2's in Channel 2 mode, else channel 1's), set and stepped
  // on the channels of the mode and sent.
  int ShownOutputGainIndex() const;
  bool OutputGainsDiffer() const;
  void SetOutputGain(float db);
  void StepOutputGain(bool up);
  // Peak fix: the current channel's flag; a toggle sets both channels to its opposite and sends them.
  bool PeakFixShown() const;
  void TogglePeakFix();
  // NRPN 37: EQ in (true) or out.
  int SendEqInOut(bool in);

  // The conversation: 1 sent, 0 refused or not possible.
  int SendIdRequest();
  int SendProgramRequest(int program);
  int RecallProgram(int program);
  int StoreProgramOnDevice(int program);
  int SendFilterParams(int handle);
  int SendOutputGains();
  int SendPeakFix();

  // EQ program files: by path (1 done; refusals are shown), and through the file dialogs.
  int StoreToFile(const std::string& path, const std::string& comment, int kind);
  int RecallFromFile(const std::string& path, int target);
  int StoreToFile(const std::string& path, const std::string& comment) override {
    return StoreToFile(path, comment, 3);
  }
  int RecallFromFile(const std::string& path) override { return RecallFromFile(path, 3); }
  int StoreToDisk(int kind);
  int RecallFromDisk(int target);

  // The panel.
  void FillPanel(HWND window) override;
  std::string PanelTitle() const override { return m_panelTitle; }
  IEqDevice& Device() override { return *this; }
  EqFilterHandle Selected() const override { return m_selected; }
  void Select(EqFilterHandle handle) override { m_selected = handle; }
  void ReportStatus(DWORD changed) override { NotifyHost(changed); }
  void RefreshPanels() override { UpdatePanel(); }
  EqHostCookie Cookie() const override { return m_cookie; }
  plugin::WindowPlace& EqWindowPlace() { return m_mainPlace; }
  HWND HostWindow() const { return m_mainWindow; }
  varicurve::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }
  // The program dialogs, modal, with the host's busy flag set.
  void DoRecallDialog() override;
  void DoStoreDialog() override;
  int LastProgram() const override { return m_lastProgram; }
  void SetLastProgram(int program) override { m_lastProgram = program; }
  void ProgramOnUnit(int program) override;
  void ProgramInFile(int argument) override;

  // What the shared dialogs ask of the device.
  const plugin::DeviceIdentity& Names() const override { return m_identity; }
  const char* LogoName() const override { return "BSSLOGO"; }
  IEqHost* DialogHost() const override { return m_host; }
  IEqHost2* DialogHost2() const override { return m_host2; }
  HWND MainWindow() const override { return m_mainWindow; }
  int Tell(const std::string& text, UINT flags) override { return ShowMessage(text, flags); }
  const char* ConfigurationNameOf(int) const override { return ""; }
  int ConfigurationIndex() const override { return 0; }
  void SetConfigurationIndex(int) override {}
  int DetectedConfiguration() const override { return kNoDetectedConfiguration; }
  bool ConfigureFromPanel() const override { return false; }
  void ResetCurrentChannel() override {}
  void OpenSystemControlWindow() override {}
  const plugin::ConfigForm& ConfigurationForm() const override;
  const char* DefaultChannelName(int channel) const override;
  bool DefaultChannelShown(int channel) const override { return channel == 0 || channel == 1; }
  std::string DeviceNamePrefix() const override { return "vc"; }
  int LastMemory() const override { return m_lastProgram; }
  void SetLastMemory(int program) override { m_lastProgram = program; }
  // The memory dialogs of the framework are not used: programs are read and stored by number only.
  bool ReadMemorySummary(int, plugin::MemorySummary*) override { return false; }
  bool RecallMemory(int program) override { return RecallProgram(program) == 1; }
  bool CurrentProgramOemLocked() const override { return false; }
  bool CurrentProgramLocked() const override { return false; }
  bool MapProgramName(const std::string&, uint8_t*) const override { return false; }
  bool StoreMemory(int program, const uint8_t*) override { return StoreProgramOnDevice(program) == 1; }
  const std::string& LastFolder() const override { return m_lastFolder; }
  bool HardwareDetected() const override { return Detected(); }
  int HardwareVersion() const override { return m_hardwareVersion; }
  int UnitType() const { return m_unitType; }

protected:
  bool OffersDevice2() const override { return false; }
  void PanelChanged() override { UpdatePanel(); }
  std::string PortDescription() const override { return "MIDI " + std::to_string(m_channel + 1); }
  std::string DefaultPortDescription() const override { return "MIDI 1"; }
  std::string ProgramName(bool* changed) const override;
  HRESULT OpenDevice(const char* config, DWORD minorId) override;
  void LoadValues(CConfig& config, const char* key) override;
  void SaveValues(CConfig& config, const char* key) override;

private:
  bool Detected() const {
    return m_unitType == varicurve::kTypeFcs920 || m_unitType == varicurve::kTypeFcs926;
  }
  bool ParsePort(const char* config);
  HRESULT HandleList(varicurve::HandleRange range, std::vector<EqFilterHandle>* buffer, EqFilterHandle** handles,
                     DWORD* count);
  // Sets or steps one value of a filter (the partner too while linked) and sends it; -1 not a handle.
  HRESULT MoveFilter(LONG handle, varicurve::Field field, int index);
  HRESULT StepFilter(LONG handle, varicurve::Field field, bool up);
  void ResetModel();
  void UpdateModified(bool force = false);
  void TakeSnapshot();
  void SetOutputGainIndex(int channel, int index);
  int SendNrpn(int parameter, int value, bool wide = false);
  int SetEqAccess(int access);
  bool SendRequest(uint8_t function, uint8_t argument);
  void MarkRequestSent();
  void Timeout();
  void PollDevice();
  void TakeIdReply(const uint8_t* message, size_t size);
  void TakeProgramReply(const uint8_t* message, size_t size);
  void TakeStoredProgram(const varicurve::ChannelProgram& program);
  void TakeChannel1(const varicurve::ChannelProgram& program);
  void TakeChannel(int first, const varicurve::ChannelProgram& program);
  void ReadBack();

  varicurve::Model m_model;
  varicurve::Model m_snapshot;
  bool m_snapshotNeeded = true;
  std::string m_programName = "<No Program>";
  std::string m_panelTitle;
  plugin::DeviceLink m_link;
  plugin::MidiBlock m_requestBlock;

  uint8_t m_channel = 0;
  uint8_t m_unitType = 255;
  uint8_t m_hardwareVersion = 0;
  bool m_programPending = true;
  midieq::RequestCycle m_cycle;
  int m_pendingProgram = -1;
  int m_lastProgram = 1;
  bool m_storing = false;  // the Store dialog runs

  std::vector<EqFilterHandle> m_filterList, m_linkedList;
  std::string m_lastFolder;
  plugin::WindowPlace m_mainPlace;
  plugin::PanelSlot<varicurve::CEqPanelDlg, varicurve::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_VC_PANEL, .window = IDD_VC_WINDOW, .deviceList = IDC_VC_DEVICE, .activeOnly = false}};
};
