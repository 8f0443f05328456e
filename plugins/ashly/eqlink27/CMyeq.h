// The device object of the four-channel equalizer: the current EQ channel's
// record with its reference copy, the conversation with the unit through the
// host's MIDI ports or the plug-in's own serial port (dump requests that
// learn the unit's model, writes, controller messages, program changes,
// polling and loss), program files, and the shelves' own response curves.
#pragma once

#include <connected_device.h>
#include <dialog_device.h>
#include <midi_block.h>
#include <panel_slot.h>
#include <unanswered_store.h>
#include <unit_copy.h>
#include <midi_comm.h>
#include <window_place.h>

#include <optional>
#include <string>
#include <vector>

#include "ashly_dialog_ids.h"
#include "ashly_panel.h"
#include "ashly_wire.h"
#include "channel_record.h"

namespace ashly {
extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;
class CSystemControlDlg;
}  // namespace ashly

class CMyeq : public plugin::ConnectedDevice, public plugin::DialogDevice {
public:
  static constexpr int kChannels = 4;
  static constexpr int kResponseMs = 1000;
  static constexpr int kPollMs = 3000;
  static constexpr int kLostPolls = 3;
  static constexpr int kSendGapMs = 50;
  static constexpr int kSerialReplyMs = 1000;
  static constexpr int kMessageMs = 250;

  CMyeq();
  ~CMyeq() override;

  // IEqDevice.
  PLUGIN_FILTER_AND_EDGE_SLOTS;
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;
  STDMETHOD(OpenSystemControl)() override;
  STDMETHOD(CloseSystemControl)() override;
  STDMETHOD(IsSystemControlOpen)() override { return m_systemControl ? S_OK : -1; }
  STDMETHOD(PreTranslateMessage)(MSG* message) override;

  // IEqCrossover.

  // IEqDevice2.
  STDMETHOD(GetFilterType)(DWORD* type, LONG handle) override;
  STDMETHOD(ComputeResponse)(double f0, double gain, double bandwidth, DWORD type, LONG count, const double* hz,
                             double** result) override;

  // The model of the current EQ channel.
  const ashly::Channel& Channel() const { return m_channel; }
  ashly::Channel& EditChannel() { return m_channel; }
  int Model() const { return m_channel.model; }
  uint8_t MidiChannel() const { return m_midi[m_minorDevice & 3]; }
  int CurrentChannel() const { return m_minorDevice; }
  int StepFreqIndex(int handle, bool up, bool edgeOffAllowed);
  void ReportStatus(DWORD flag) { NotifyHost(flag); }

  // The conversation: 1 sent or queued (0 nothing sent).
  int SendCC(uint8_t controller, uint8_t value);
  int SendSetting(uint8_t ashly::Controllers::*controller, int recordOffset);
  int SendSwitch(uint8_t ashly::Controllers::*controller, uint8_t bit, bool inverted = false);
  int SendMute();
  int SendWholeEq();
  int SendStoreMessage(int program);
  int SendProgramChange(int program);
  int RecallProgram(int program);
  int StoreProgram(int program);
  int GetEqDump();
  void SendIdRequest() override;
  // Takes a system-exclusive message from the unit; true when it was the unit's.
  int ProcessMessage(const uint8_t* bytes, size_t size) override;

  // EQ program files: 1 taken, 0 refused (a refusal of the other model's file is shown).
  int StoreToFile(const std::string& path, const std::string& comment) override;
  int RecallFromFile(const std::string& path) override;
  // The file dialogs in the shared dialogs' style.
  using plugin::DialogDevice::StoreToDisk;
  using plugin::DialogDevice::RecallFromDisk;

  // The EQ panel: a window holding the panel's controls shows the model; the panel's own edits.
  void FillPanel(HWND window) override;
  EqFilterHandle Selected() const { return m_selected; }
  void Select(EqFilterHandle handle) { m_selected = handle; }
  std::string FormatFreq(int handle) const;
  // A typed frequency: "off" on an edge is kOff, else the number to three decimals.
  // Nothing for a text that is neither a number nor "off" (of a high or low pass).
  std::optional<float> ParseFreqText(int handle, const std::string& text) const;
  std::string GetFilterName(int handle) const;
  float GetPanelGain() const;
  std::string FormatPanelGain() const;
  void SetPanelGain(float db);
  void StepPanelGain(bool up);
  // A shelf's slope (up: 12 dB/octave) or a bell's bandwidth, one step.
  void StepSlopeOrBandwidth(int handle, bool up);
  // "Out": a bell's or shelf's own switch, or the edges' common one.
  void ToggleOut(int handle);
  bool ElementOut(int handle) const;
  // The delay typed in ms: into the record, then confirmed (or not) and sent whole.
  void SetDelay(double ms);
  std::string FormatDelay() const;
  void SetConfigureFromPanel(bool fromPanel) { m_configureFromPanel = fromPanel; }
  int DoRecallDialog();
  int DoStoreDialog();
  void RefreshSystemControl();
  void SystemControlGone(ashly::CSystemControlDlg* dialog);
  ashly::CSystemControlDlg* SystemControl() const { return m_systemControl; }
  ashly::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }
  EqHostCookie Cookie() const { return m_cookie; }
  int LastProgram() const { return m_lastProgram; }
  void SetLastProgram(int program) { m_lastProgram = program; }
  void SetNoDelayWarning(bool off) { m_noDelayWarning = off; }
  // The primary name of the configured device (the host's record of id 255).
  std::string PrimaryName() const;

  // What the shared dialogs ask of the device.
  PLUGIN_DIALOG_DEVICE_ANSWERS;
  const char* LogoName() const override { return "LOGO"; }
  const char* ConfigurationNameOf(int) const override { return ""; }
  int ConfigurationIndex() const override { return 0; }
  void SetConfigurationIndex(int) override {}
  int DetectedConfiguration() const override { return kNoDetectedConfiguration; }
  bool ConfigureFromPanel() const override { return m_configureFromPanel; }
  void ResetCurrentChannel() override {}
  void OpenSystemControlWindow() override { OpenSystemControl(); }
  const plugin::ConfigForm& ConfigurationForm() const override;
  const char* DefaultChannelName(int channel) const override;
  bool DefaultChannelShown(int channel) const override { return channel >= 0 && channel < kChannels; }
  std::string DeviceNamePrefix() const override { return "yq"; }
  bool PassesTakenNamesQuietly() const override { return true; }
  // The unit's programs are recalled and stored by number only: there is nothing to read of them.
  int LastMemory() const override { return m_lastProgram; }
  void SetLastMemory(int memory) override { m_lastProgram = memory; }
  bool ReadMemorySummary(int, plugin::MemorySummary*) override { return false; }
  bool RecallMemory(int memory) override { return RecallProgram(memory) == 1; }
  bool CurrentProgramOemLocked() const override { return false; }
  bool CurrentProgramLocked() const override { return false; }
  bool MapProgramName(const std::string&, uint8_t[8]) const override { return false; }
  bool StoreMemory(int memory, const uint8_t[8]) override { return StoreProgram(memory) == 1; }
  bool HardwareDetected() const override { return m_detected; }
  // The open dialog's preview: the tag, a blank and the comment in angle brackets.
  plugin::EqpDialogStyle FileDialogStyle() const override;
  int HardwareVersion() const override { return 0; }

  bool Serial() const { return m_serialMode; }
  int ComPort() const { return m_comPort; }
  bool ResponsePending() const { return m_responsePending; }
  const std::string& LastFolder() const override { return m_lastFolder; }
  plugin::WindowPlace& MainPlace() { return m_mainPlace; }
  bool NoDelayWarning() const { return m_noDelayWarning; }

protected:
  PLUGIN_LINK_HOOKS;
  DWORD MaxMessageSize() const override { return 256; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "MIDI 1,2,3,4"; }
  BYTE LastMinorDevice() const override { return kChannels - 1; }
  DWORD ModeState() const override { return m_programPending ? 0 : 4; }
  void ModeChanged() override;
  HRESULT OpenDevice(const char* config, DWORD minorId) override;
  std::string PanelTitle() const override { return m_title; }

private:
  bool Active() const override { return m_dumpBlock.IsAllocated(); }
  void CloseLink() override;
  void CopySnapshot() override;
  bool DiffersFromSnapshot() const override;
  bool KnownModel() const { return m_channel.model == ashly::kModelGraphic || m_channel.model == ashly::kModelParametric; }
  ashly::Element ElementOf(LONG handle) const { return ashly::ElementOf(m_channel.model, HandleOf(handle)); }
  bool ParsePort(const char* config);
  void OpenPort();
  void ResetModel() override;
  // Copies message into block and sends it: queued without reply and drained (serial), or to the host.
  bool SendLong(plugin::MidiBlock& block, const std::vector<uint8_t>& message);
  void StartRequest();
  void FinishRequest();
  void Timeout();
  void Poll();
  // A poll went unanswered; the third in a row loses the unit.
  void MissPoll();
  void PumpSerial();
  void sendQSync();
  int SetEdgeIndex(int handle, float hz);
  // Whether a write may go to the unit: it answers (refused otherwise, and taken back at the next tick).
  bool WriteAllowed();
  // The current model's write message, found unit or not.
  int SendRecord();
  // Program number could not be stored or recalled (what): the user is told.
  void TellProgramRefused(const char* what, int program);

  ashly::Channel m_channel;
  // The channel as the unit last answered it.
  plugin::UnitCopy<ashly::Channel> m_unitChannel;
  std::vector<uint8_t> m_reference;
  std::string m_title = "eqlink27";
  uint8_t m_midi[kChannels] = {0, 1, 2, 3};
  bool m_serialMode = false;
  int m_comPort = 1;
  CMIDIComm m_port;
  BYTE m_readBuffer[CMIDIComm::kMaxMessage] = {};
  DWORD m_readLength = 0;
  DWORD m_readStart = 0;
  plugin::MidiBlock m_dumpBlock, m_graphicBlock, m_parametricBlock, m_storeBlock, m_filterBlock;

  int m_modelCount = 0;  // while the model is unknown: 3, 4, 5, ... alternate the model asked for
  bool m_takeReference = false;
  bool m_responsePending = false;
  bool m_pollCounted = false;
  // A reply was taken since the last poll went out (on the serial line the poll waits for it).
  bool m_answered = false;
  int m_responseTimer = 0;
  int m_pollTimer = 0;
  int m_lostPolls = 0;
  // Polls have gone unanswered since the link opened or the unit last answered: known not to be
  // there, its programs are neither recalled nor stored (before that they go as the unit is asked).
  bool m_absent = false;
  DWORD m_lastSend = 0;

  std::vector<EqFilterHandle> m_filterList, m_edgeList, m_oneEdge;
  bool m_noDelayWarning = false;
  bool m_configureFromPanel = false;
  int m_lastProgram = 1;
  ashly::CSystemControlDlg* m_systemControl = nullptr;
  plugin::PanelSlot<ashly::CEqPanelDlg, ashly::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_ASHLY_PANEL, .window = IDD_ASHLY_WINDOW, .deviceList = IDC_ASHLY_DEVICE, .activeOnly = false}};
};
