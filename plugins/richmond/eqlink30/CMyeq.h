// The device object of the audio matrix: 32 channel records (16 inputs, 16
// outputs) with their EQ bands, the conversation through the host's MIDI
// ports (one query outstanding, commands queued ahead of queries, a refresh
// burst every few seconds, loss after five unanswered sends), the filter
// slots of the current channel with the coefficient search, the snapshot
// the modified state is measured against, and EQ program files.
#pragma once

#include <connected_device.h>
#include <midi_block.h>
#include <panel_slot.h>
#include <system_control_slot.h>
#include <window_place.h>

#include <string>
#include <vector>

#include "richmond_dialog_ids.h"
#include "richmond_model.h"
#include "richmond_panel.h"
#include "richmond_system_control.h"
#include "richmond_wire.h"

namespace richmond {
extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;
}  // namespace richmond

class CMyeq : public plugin::ConnectedDevice {
public:
  static constexpr int kResponseMs = 1000;
  static constexpr int kRefreshMs = 3000;
  static constexpr int kAfterCommandMs = 250;
  static constexpr int kGiveUpAfter = 4;  // retries: a query goes out at most five times
  static constexpr size_t kMidiCapacity = 256;
  static constexpr const char* kLogoName = "RSDLOGO";

  CMyeq();
  ~CMyeq() override;

  // IEqDevice slots that differ from the common answers.
  STDMETHOD(AddFilter)(float frequency, float gain, float bandwidth) override;
  PLUGIN_FILTER_SLOTS;
  STDMETHOD(IsProgramPending)() override { return m_programPending ? S_OK : -1; }
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;
  STDMETHOD(SelectFilter)(LONG handle) override;
  STDMETHOD(Reserved40)(DWORD) override { return S_OK; }
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;

  // "ID n" with n's low byte below 112; false (unit id kept) otherwise.
  bool ParsePortDescription(const char* text);

  // The conversation.
  void QueueMessage(int type, int channel, int band, bool input);
  void SendQueued();
  // One message from the unit (F0 .. F7); false when rejected.
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;
  int ProcessMessage(const uint8_t* bytes, size_t length) override;
  void SendIdRequest() override;
  void RequestAllParameters();
  void RequestAllBands();
  // Every setting of a channel to the unit; 0 (nothing queued) while the device is not open.
  int SendChannel(int number, bool input);
  void RetryRequest();

  // The current channel and its bands.
  richmond::RichmondChannel& Current() { return m_model.channels[m_minorDevice]; }
  const richmond::RichmondChannel& Current() const { return m_model.channels[m_minorDevice]; }
  bool CurrentIsInput() const { return m_minorDevice < richmond::kSideChannels; }
  int CurrentNumber() const { return m_minorDevice % richmond::kSideChannels; }
  int FreeFilters() const { return richmond::FreeFilters(m_model, CurrentIsInput(), CurrentNumber()); }
  // Gain 0 dB without the search; with send the band goes out (the send's result), else true.
  bool ZeroFilterGain(int band, bool send);
  // Flat bands of the current channel spread over the octaves from 31 Hz up.
  void DistributeFilters();
  // The selected band goes; those above move down a place.
  int DeleteSelectedBand();
  // The selected band takes type 1..3, its gain set again within what the type represents.
  int SetSelectedType(int type);
  // The current channel's delay, limited by what the other channels leave of the shared 5200 ms.
  void SetDelayMs(int ms) { SetChannelDelayMs(m_minorDevice, ms); }
  void SetChannelDelayMs(int minor, int ms);
  // The current channel's records back to the unit's defaults (bands kept, gains 0 dB).
  void ResetModel() override;
  void CloseLink() override;
  void CopySnapshot() override { m_snapshot = m_model; }
  bool DiffersFromSnapshot() const override { return std::memcmp(&m_model, &m_snapshot, sizeof m_model) != 0; }
  // Mute of channel n (0..15) on the current side.
  void ToggleMute(int number);


  // System Control: a channel's values as its window shows them, written and
  // sent where they differ (delay, delay enable, mute, solo, level); a level alone.
  void ApplyChannelControls(int minor, const richmond::ChannelControls& shown);
  void SetChannelLevel(int minor, int level);
  // The host's name of a channel (minor device), empty when it has none.
  std::string ChannelName(int minor) const { return HostMinorDeviceName(minor); }
  // The System Control window shows the model again (unless values are being typed).
  void RefreshSystemControl();
  void SystemControlClosed() { m_systemControl.Forget(); }
  richmond::CSystemControlDlg* SystemControl() const { return m_systemControl.Get(); }

  // The EQ panel: the bar's and the EQ window's controls from the model, and
  // what the panel's controls do.
  void FillPanel(HWND panel) override;
  // The EQ window's title: the host's name of the current channel, else "eqlink30".
  std::string PanelTitle() const override;
  EqFilterHandle Selected() const { return Current().selected; }
  void ToggleShowInverted(bool fromBar) { m_panels.ToggleInverted(fromBar); }
  void RequestConfiguration();
  // The Recall Program and Store Program dialogs, modal over the host's window with its busy flag set.
  PLUGIN_MEMORY_DIALOG_SLOTS;
  // The same files through the open and save dialogs: 0 when cancelled or refused.
  int StoreToDisk();
  int RecallFromDisk(bool inputs, bool outputs);
  richmond::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }

  // What the dialogs ask of the device object.
  EqHostCookie Cookie() const { return m_cookie; }

  // EQ program files: 1 written; 1 read (the selected halves) and queued to the unit, else 0.
  int StoreToFile(const std::string& path, const std::string& comment) override;
  int RecallFromFile(const std::string& path, bool inputs, bool outputs);

  const richmond::RichmondModel& Model() const { return m_model; }
  richmond::RichmondModel& EditModel() { return m_model; }
  const richmond::RequestQueue& Queue() const { return m_queue; }
  int ResponseTimer() const { return m_responseTimer; }
  int RefreshTimer() const { return m_refreshTimer; }
  void SetRefreshTimer(int ms) { m_refreshTimer = ms; }
  int UnitId() const { return m_unitId; }
  bool NoFirmwareNote() const { return m_noFirmwareNote; }

protected:
  PLUGIN_LINK_HOOKS;
  DWORD MaxMessageSize() const override { return 256; }
  bool OffersDevice2() const override { return false; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "ID 1"; }
  BYTE LastMinorDevice() const override { return richmond::kChannels - 1; }
  HRESULT OpenDevice(const char* config, DWORD minorId) override;

  void ShowFirmwareNote();

private:
  bool SendBytes(const std::vector<uint8_t>& message);
  void Complete();
  // The unit found lost: the edits it did not answer since go, the model is the one of the unit's last
  // answer again (the selections kept), and every window shows it. Edits made while it is not
  // detected stay until it is read again.
  void BackToUnitModel();
  richmond::RichmondFilter* Band(LONG handle);
  // Stores through set (with the search) and sends the band; -1 beyond the count.
  template <class Set>
  HRESULT EditBand(LONG handle, Set set);

  richmond::RichmondModel m_model;
  richmond::RichmondModel m_snapshot;
  // The model as it stood at the unit's last answer.
  richmond::RichmondModel m_unitModel;

  int m_unitId = 1;
  int m_responseTimer = 0;
  int m_refreshTimer = 0;
  richmond::RequestQueue m_queue;
  plugin::MidiBlock m_block;
  std::vector<EqFilterHandle> m_filterList;

  // Settings.
  bool m_noFirmwareNote = false;
  bool m_typeListFilled = false;
  plugin::SystemControlSlot<richmond::CSystemControlDlg> m_systemControl{*this};
  plugin::PanelSlot<richmond::CEqPanelDlg, richmond::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_RSD_PANEL, .window = IDD_RSD_WINDOW, .deviceList = IDC_RSD_DEVICE, .deviceListRequired = true}};
};
