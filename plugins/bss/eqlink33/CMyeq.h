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
  PLUGIN_FILTER_SLOTS;
  STDMETHOD(GetLinkedFilters)(EqFilterHandle** handles, DWORD* count) override;
  // Next and previous filter step in handle order through the access mode's filters.
  STDMETHOD(GetNextFilter)(LONG handle, EqFilterHandle* next) override;
  STDMETHOD(GetPrevFilter)(LONG handle, EqFilterHandle* previous) override;
  STDMETHOD(IsDetected)() override { return Detected() ? S_OK : -1; }
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;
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
  int SendIdentityRequest();
  void SendIdRequest() override { SendIdentityRequest(); }
  int SendProgramRequest(int program);
  int RecallProgram(int program);
  int StoreProgramOnDevice(int program);
  int SendFilterParams(int handle);
  int SendOutputGains();
  int SendPeakFix();
  // A stored program recalled or stored from the dialog: refused aloud (0) while no unit is found.
  int RecallOnUnit(int program) override;
  int StoreOnUnit(int program) override { return StoreProgramOnDevice(program); }

  // The open dialog previews a file with its kind (one channel or both).
  UNIT_EQ_PROGRAM_SLOTS;
  varicurve::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }

  const char* LogoName() const override { return "BSSLOGO"; }
  const plugin::ConfigForm& ConfigurationForm() const override;
  const char* DefaultChannelName(int channel) const override;
  std::string DeviceNamePrefix() const override { return "vc"; }
  bool PassesTakenNamesQuietly() const override { return true; }
  bool HardwareDetected() const override { return Detected(); }
  int HardwareVersion() const override { return m_hardwareVersion; }
  int UnitType() const { return m_unitType; }

protected:
  void ReopenLink(const char* config) override;
  bool OffersDevice2() const override { return false; }
  std::string PortDescription() const override { return "MIDI " + std::to_string(m_channel + 1); }
  std::string DefaultPortDescription() const override { return "MIDI 1"; }
  // "MIDI %d" copied into a buffer exactly as long as the text, without a terminator.
  bool PortTextNeedsTerminator() const override { return false; }
  HRESULT OpenDevice(const char* config, DWORD minorId) override;
  void StopRequests() override;
  void ReadUnitProgram() override { SendProgramRequest(varicurve::kActiveChannel1); }
  void CloseLink() override;

private:
  bool Detected() const {
    return m_unitType == varicurve::kTypeFcs920 || m_unitType == varicurve::kTypeFcs926;
  }
  // True, the user told that the unit does not answer, when no unit is found for a program on it.
  bool RefusedOnUnit(int program, const char* action);
  bool ParsePort(const char* config);
  // Sets or steps one value of a filter (the partner too while linked) and sends it; -1 not a handle.
  HRESULT MoveFilter(LONG handle, varicurve::Field field, int index);
  HRESULT StepFilter(LONG handle, varicurve::Field field, bool up);
  void ResetModel() override;
  void UpdateModified(bool force = false);
  void TakeSnapshot();
  void SetOutputGainIndex(int channel, int index);
  int SendNrpn(int parameter, int value, bool wide = false);
  int SetEqAccess(int access);
  bool SendRequest(uint8_t function, uint8_t argument);
  void MarkRequestSent();
  void TakeMessage(const uint8_t* message, size_t size) override;
  void RequestDropped() override { m_pendingProgram = -1; }
  void UnitLost() override;
  void TakeIdReply(const uint8_t* message, size_t size);
  void TakeProgramReply(const uint8_t* message, size_t size);
  void TakeStoredProgram(const varicurve::ChannelProgram& program);
  void TakeChannel1(const varicurve::ChannelProgram& program);
  void TakeChannel(int first, const varicurve::ChannelProgram& program);
  void ReadBack();

  varicurve::Model m_model;
  varicurve::Model m_snapshot;
  varicurve::Model m_unitModel;  // as last read from the unit
  bool m_snapshotNeeded = true;
  plugin::DeviceLink m_link;
  plugin::MidiBlock m_requestBlock;

  uint8_t m_channel = 0;
  uint8_t m_unitType = 255;
  uint8_t m_hardwareVersion = 0;
  int m_pendingProgram = -1;

  std::vector<EqFilterHandle> m_filterList, m_linkedList;
  plugin::PanelSlot<varicurve::CEqPanelDlg, varicurve::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_VC_PANEL, .window = IDD_VC_WINDOW, .deviceList = IDC_VC_DEVICE, .activeOnly = false}};
};
