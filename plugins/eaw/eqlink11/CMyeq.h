// The device object of the EAW 8750: configuration string (serial port or the
// host's MIDI ports), the queue of system-exclusive messages with one in
// flight and its timers, the processor model with its reference copy, the
// host's filter access in the processor's steps, and EQ program files.
#pragma once

#include <device_link.h>
#include <line_device.h>
#include <midi_block.h>
#include <system_control_slot.h>
#include <unanswered_store.h>
#include <unit_copy.h>
#include <panel_slot.h>
#include <window_place.h>

#include <string>
#include <vector>

#include "eaw_dialog_ids.h"
#include "eaw_model.h"
#include "eaw_panel.h"
#include "eaw_system_control.h"
#include "eaw_protocol.h"

namespace eaw {
extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;
}  // namespace eaw

class CMyeq : public plugin::LineDevice {
public:
  static constexpr const char* kLineSettings = "9600,n,8,1";
  static constexpr const char* kLogoName = "EAWLOGO";
  static constexpr int kIdleReadMs = 10000;
  static constexpr int kReadAfterApplyMs = 250;
  static constexpr int kGiveUpAfter = 4;  // retries: the fifth time-out drops the message

  CMyeq();
  ~CMyeq() override;

  // IEqDevice slots that differ from the common answers.
  PLUGIN_FILTER_AND_EDGE_SLOTS;
  STDMETHOD(ProcessShortMessage)(DWORD status, DWORD data1, DWORD data2) override;
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;
  STDMETHOD(SetMinorDevice)(BYTE id) override;

  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;

  // IEqCrossover.

  // IEqDevice2.
  STDMETHOD(GetFilterType)(DWORD* type, LONG handle) override;
  STDMETHOD(SetMode)(DWORD mode) override;

  // The configuration string: "COM %d, ID %d" or "MIDI, ID %d".
  bool ParsePortDescription(const char* text) override;

  // The conversation.
  void QueueMessage(int kind, int first = 0, int second = 0);
  void SendProgramRequest() { QueueMessage(eaw::kProgramRequest); }
  void SendIdRequest() override;
  // One received message; true when accepted.
  int ProcessMessage(const uint8_t* bytes, size_t length) override;

  // Values by index on a channel (0, 1 inputs; 2..9 outputs); -1 when the
  // channel or handle does not have the value. Setters clamp, store and queue.
  int GetFilterFreqIndex(int channel, int handle, int* index) const;
  int GetFilterBandwidthIndex(int channel, int band, int* index) const;
  int GetFilterGainIndex(int channel, int band, int* index) const;
  int SetFilterFreqIndex(int channel, int handle, int index);
  int SetFilterBandwidthIndex(int channel, int band, int index);
  int SetFilterGainIndex(int channel, int band, int index);
  int StepFilterFreq(int channel, int handle, bool up);
  int StepFilterBandwidth(int channel, int band, bool up);
  int StepFilterGain(int channel, int band, bool up);
  int GetChannelDelay(int channel, int* samples) const;
  int SetChannelDelay(int channel, int samples);
  int StepChannelDelay(int channel, bool up);
  int GetChannelGain(int channel, int* index) const;
  int SetChannelGain(int channel, int index);
  int StepChannelGain(int channel, bool up);
  enum class Limiter { kThreshold, kRatio, kAttack, kRelease };
  int GetLimiter(Limiter which, int channel, int* code) const;
  int SetLimiter(Limiter which, int channel, int code);
  int StepLimiter(Limiter which, int channel, bool up);
  // A band's type (re-clamping its frequency) or an edge's shape code.
  int SetFilterType(int channel, int handle, int type);
  // Flags and sources change in the model and go out as a switch write; a mute as a mute write.
  void SetMute(int output, bool muted);
  void SetEqActive(int channel, bool active);

  int ZeroFilterGain(int band, bool send);
  void SpreadFlatBands();
  int SendFilterParams(int channel, int handle);

  // EQ program files: 1 when written (a failed write is shown, the partial
  // file removed, the modified state kept); 1 when read and sent.
  PLUGIN_PROGRAM_FILE_SLOTS;

  // The Recall Memory and Store Memory dialogs over the host's window.
  PLUGIN_MEMORY_DIALOG_SLOTS;

  // The EQ panel: the bar's and the EQ window's controls from the model, and
  // what the panel's controls do.
  void FillPanel(HWND panel) override;
  // The EQ window's title: the host's name of the current channel, else "EAW".
  std::string PanelTitle() const override;
  EqFilterHandle Selected() const { return m_selected; }
  bool EqActive(int channel) const;
  void PanelTypeChosen(int position);
  void ToggleEqBypass();
  void ToggleMute(int output);
  void ToggleShowInverted(bool fromBar) { m_panels.ToggleInverted(fromBar); }
  void RequestConfiguration();
  eaw::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }

  // The System Control window shows what replies changed (unless values are being typed).
  void RefreshSystemControl();
  void SystemControlClosed() { m_systemControl.Forget(); }

  const eaw::EawModel& Model() const { return m_model; }
  eaw::EawModel& EditModel() { return m_model; }
  const eaw::MessageQueue& Queue() const { return m_queue; }
  int ResponseTimer() const { return m_responseTimer; }
  int IdTimer() const { return m_idTimer; }
  bool Serial() const { return m_serial; }
  int PortNumber() const { return m_portNumber; }
  int UnitId() const { return m_unitId; }
  int CurrentChannel() const { return m_minorDevice; }
  bool NoLoadTime() const { return m_noLoadTime; }
  void ReadBackSoon() { m_idTimer = kReadAfterApplyMs; }

protected:
  void ReopenLink(const char* config) override;
  // The MIDI buffer allocated and the host handed to the link.
  bool OpenLine() override;
  void ResetModel() override { ResetChannel(); }
  PLUGIN_REQUEST_HOOKS;
  DWORD MaxMessageSize() const override { return static_cast<DWORD>(eaw::kMaxMessage); }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "COM 1, ID 1"; }
  BYTE LastMinorDevice() const override { return eaw::kChannels - 1; }
  DWORD ModeState() const override { return m_programPending ? 0 : kEqModeProgramRead; }
  void SendWaiting() override {
    if (m_responseTimer <= 0) SendNextMessage();
  }

private:
  void ResetChannel();
  void CloseLink() override;
  void CopySnapshot() override { m_reference = m_model; }
  bool DiffersFromSnapshot() const override { return !(m_model == m_reference); }
  void ReopenPort();
  void SendNextMessage();
  bool SendBytes(const std::vector<uint8_t>& message);
  void ReadSerial();
  void Timeout();
  void Complete();
  void ShowLoadTimeNote();
  eaw::EawBand* Band(int channel, int band);
  const eaw::EawBand* Band(int channel, int band) const;
  // The current channel's value of a handle, for the host's calls.
  bool ValidHandle(int handle) const;

  eaw::EawModel m_model;
  // The program the processor holds as far as known: the last dump and the writes it answered since.
  plugin::UnitCopy<eaw::EawModel> m_unitModel;
  eaw::EawModel m_reference;
  int m_unitId = 0;
  int m_portNumber = 0;
  bool m_serial = false;
  plugin::DeviceLink m_link;
  plugin::MidiBlock m_block;
  eaw::MessageQueue m_queue;
  int m_responseTimer = 0;
  int m_idTimer = 0;
  bool m_answered = false;
  std::vector<EqFilterHandle> m_filterList;
  EqFilterHandle m_edges[2] = {-1, -1};
  EqFilterHandle m_oneEdge = -1;

  // Settings.
  bool m_noLoadTime = false;
  int m_panelComboKind = 2;  // 0 crossover shapes, 1 band types, 2 nothing
  plugin::SystemControlSlot<eaw::CSystemControlDlg> m_systemControl{*this};
  plugin::PanelSlot<eaw::CEqPanelDlg, eaw::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_EAW_PANEL, .window = IDD_EAW_WINDOW, .deviceList = IDC_EAW_DEVICE, .deviceListRequired = true}};
};
