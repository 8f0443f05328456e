// The device object of the two-channel parametric equalizer: twelve filters
// in four access modes (Mono, Channel 1, Channel 2, Linked), the program
// snapshot that tells whether the model was changed, the conversation
// through the host's MIDI ports (identification, program reads of both
// channels, NRPN parameter writes, program changes, polling and loss),
// stored programs on the unit and in EQ program files.
#pragma once

#include <device_link.h>
#include <midi_block.h>
#include <unit_eq_device.h>
#include <panel_slot.h>
#include <request_cycle.h>

#include <string>
#include <vector>

#include "dialog_templates.h"
#include "filter_model.h"
#include "varicurve_panel.h"
#include "varicurve_wire.h"

class CMyeq : public uniteq::UnitEqDevice {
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
  PLUGIN_FILTER_VALUE_SLOTS;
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

  // The model.
  const varicurve::Model& Model() const { return m_model; }
  int Access() const { return m_model.access; }
  int Channel() const { return m_channel; }
  bool Modified() const { return m_modified; }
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
  int RecallOnUnit(int program) override { return RecallProgram(program); }
  int StoreOnUnit(int program) override { return StoreProgramOnDevice(program); }

  // EQ program files by path (1 done; refusals are shown).
  using UnitEqDevice::RecallFromFile;
  using UnitEqDevice::StoreToFile;
  int StoreToFile(const std::string& path, const std::string& comment, int kind) override;
  int RecallFromFile(const std::string& path, int target) override;
  // The open dialog previews a file with its kind (one channel or both).
  plugin::EqpDialogStyle FileDialogs() const override;

  // The panel and the program dialogs.
  void FillPanel(HWND window) override;
  varicurve::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }
  void DoRecallDialog() override;
  void DoStoreDialog() override;

  const char* LogoName() const override { return "BSSLOGO"; }
  const plugin::ConfigForm& ConfigurationForm() const override;
  const char* DefaultChannelName(int channel) const override;
  bool DefaultChannelShown(int channel) const override { return channel == 0 || channel == 1; }
  std::string DeviceNamePrefix() const override { return "vc"; }
  bool HardwareDetected() const override { return Detected(); }
  int HardwareVersion() const override { return m_hardwareVersion; }
  int UnitType() const { return m_unitType; }

protected:
  bool OffersDevice2() const override { return false; }
  std::string PortDescription() const override { return "MIDI " + std::to_string(m_channel + 1); }
  std::string DefaultPortDescription() const override { return "MIDI 1"; }
  HRESULT OpenDevice(const char* config, DWORD minorId) override;

private:
  bool Detected() const {
    return m_unitType == varicurve::kTypeFcs920 || m_unitType == varicurve::kTypeFcs926;
  }
  bool ParsePort(const char* config);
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
  plugin::DeviceLink m_link;
  plugin::MidiBlock m_requestBlock;

  uint8_t m_channel = 0;
  uint8_t m_unitType = 255;
  uint8_t m_hardwareVersion = 0;
  bool m_programPending = true;
  plugin::RequestCycle m_cycle;
  int m_pendingProgram = -1;

  std::vector<EqFilterHandle> m_filterList, m_linkedList;
  plugin::PanelSlot<varicurve::CEqPanelDlg, varicurve::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_VC_PANEL, .window = IDD_VC_WINDOW, .deviceList = IDC_VC_DEVICE, .activeOnly = false}};
};
