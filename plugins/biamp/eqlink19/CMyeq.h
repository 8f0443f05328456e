// The device object of the Biamp Advantage MSP: configuration string and
// port, the priority queue of commands with one in flight and its timers,
// identification with the unit-type check and device loss, the model of both
// channels with its program snapshot, the filter handles the host draws and
// edits, the unit's sixteen memories and EQ program files.
#pragma once

#include <line_device.h>
#include <panel_slot.h>
#include <recall_read_back.h>
#include <serial_port.h>
#include <system_control_slot.h>
#include <window_place.h>

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "biamp_dialog_ids.h"
#include "biamp_model.h"
#include "biamp_panel.h"
#include "biamp_system_control.h"

namespace biamp {

// One queued command: the data are read from the model when it goes out.
struct QueuedCommand {
  int id = 0;
  int channel = 0;
  int value = 0;
  int priority = 0;
  int retries = 0;
};

constexpr int kMemories = 16;
// Which threshold StepThreshold moves.
enum Threshold { kLimiterThreshold, kCompressorThreshold, kLevelerThreshold };

extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;

}  // namespace biamp

class CMyeq : public plugin::LineDevice {
public:
  static constexpr int kResponseMs = 1000, kPollMs = 5000, kMaxRetries = 4, kReadBackMs = 250;
  static constexpr size_t kReceiveSize = 65535;

  CMyeq();
  ~CMyeq() override;

  PLUGIN_FILTER_AND_EDGE_SLOTS;
  STDMETHOD(AddFilter)(float frequency, float gain, float bandwidth) override;
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;

  // The conversation.
  void QueueMessage(int id, int channel, int value = 0);
  void SendIdRequest() override;
  void RequestAllParameters();
  // Whether a command of this id waits in the queue; whether a read the unit will be sent does.
  bool Queued(int id) const;
  bool ReadQueued() const;
  // One complete reply: false when it was refused.
  int ProcessMessage(const uint8_t* reply, size_t length) override;
  bool ParsePortDescription(const char* text) override;

  // Edits of the model; each queues the message that sends it (-1 when refused
  // or, for the checked ones, when the unit is not there).
  int SendFilterParams(int index);
  int RemoveFilter(int handle);
  int StepFilterFreq(int channel, int index, bool up);
  int StepFilterGain(int channel, int index, bool up);
  int StepFilterBandwidth(int index, bool up);
  int StepInputGain(int channel, bool up);
  int StepOutputGain(int channel, bool up);
  int StepThreshold(int channel, int which, bool up);
  int StepDelay(int channel, bool up);
  int StepMatrixGain(int channel, int matrix, int input, bool up);
  // A changed field of the model that is not a filter goes out (checked like the steps).
  int SendValue(int id, int channel, int value = 0);

  // Memories 1 to 16 and EQ program files.
  int RecallMemory(int memory);
  int StoreMemory(int memory);
  // EQ program files: 1 when written (a file that cannot be written is reported and changes
  // nothing); 1 when loaded and queued (another device's or a damaged file is refused with a message).
  PLUGIN_PROGRAM_FILE_SLOTS;

  // The EQ panel (biamp_panel.h).
  void FillPanel(HWND panel) override;
  std::string PanelTitle() const override;
  std::string FilterLabel(int handle) const;
  EqFilterHandle SelectedFilter() const { return m_selected; }
  bool GraphicMode() const { return m_graphicMode; }
  void SetGraphicMode(bool on);
  bool IsGraphicHandle(int handle) const { return m_graphicMode && handle >= 0 && handle < biamp::kGraphicBands; }
  // The type a handle shows: 2 for a graphic band, the record's type, 0 for none.
  int TypeOfHandle(int handle) const;
  void PanelFlat();
  void PanelNewFilter();
  void PanelDeleteFilter();
  void ChooseFilterType(const std::string& item);
  int StepEdgeOrder(int handle, bool up);
  void SetOutputGainFromText(float db);
  void ToggleEqBypass();
  void ToggleCrossoverBypass();
  void ToggleMute(int channel);
  void RequestConfiguration();
  void RecallWithSaveNote();
  PLUGIN_MEMORY_DIALOG_SLOTS;

  // A System Control column's channel name (the pages' headers are fixed texts).
  std::string ChannelName(int channel) const { return "Channel " + std::to_string(channel + 1); }
  biamp::CSystemControlDlg* SystemControl() const { return m_systemControl.Get(); }
  void SystemControlClosed() { m_systemControl.Forget(); }
  void UpdateSystemControl();
  void ReadBackSoon() {
    m_pollTimer = kReadBackMs;
    m_readBackDue = true;
  }
  void SetConfigRequested() { m_configRequested = true; }
  bool ConfigRequested() const { return m_configRequested; }

  const biamp::Model& Model() const { return m_model; }
  biamp::Model& EditModel() { return m_model; }
  int UnitType() const { return m_unitType; }
  int Outputs() const { return biamp::NumOutputs(m_unitType); }
  int Capacity() const { return biamp::MaxFilters(m_unitType); }
  bool TwoChannels() const { return Outputs() == 2; }
  int UnitId() const { return m_unitId; }
  int PortNumber() const { return m_portNumber; }
  int Speed() const { return m_speed; }
  int CurrentChannel() const { return m_minorDevice; }
  bool NoLoadSaveWarn() const { return m_noLoadSaveWarn; }
  const std::list<biamp::QueuedCommand>& Queue() const { return m_queue; }
  int ResponseTimer() const { return m_responseTimer; }
  int PollTimer() const { return m_pollTimer; }

protected:
  PLUGIN_REQUEST_HOOKS;
  bool OffersDevice2() const override { return false; }
  DWORD MaxMessageSize() const override { return 512; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "COM 1, SPEED 38400, TYPE 2, ID 1"; }
  BYTE LastMinorDevice() const override { return static_cast<BYTE>(Outputs() - 1); }
  void SendWaiting() override {
    if (m_responseTimer <= 0) SendQueued();
  }

private:
  biamp::ChannelRecord& Current() { return m_model.channel[m_minorDevice & 1]; }
  const biamp::ChannelRecord& Current() const { return m_model.channel[m_minorDevice & 1]; }
  void ResetModel() override;
  void CloseLink() override { m_port.Close(); }
  void CopySnapshot() override { m_snapshot = m_model; }
  bool DiffersFromSnapshot() const override { return !(m_model == m_snapshot); }
  bool OpenLine() override;
  void SendQueued();
  void ReadSerial();
  void RetryRequest();
  void WriteCommand(const std::string& text);
  // The record of a graphic band in the current channel's list, -1 when it has none.
  int GraphicRecord(int band) const;
  // The record a non-graphic handle addresses, null when none.
  biamp::FilterRecord* Record(int handle);
  const biamp::FilterRecord* Record(int handle) const;
  int QueueChecked(int id, int channel, int value);
  // A change for the unit while it is not found (and the host is not dragging) is not sent; the model
  // keeps it, as the user's own until the unit is read again. True when not sent.
  bool RefuseChange(int id);
  // The unit is found lost: the changes still waiting for it go, the model is what it holds again and a
  // store it never acknowledged is refused aloud.
  void DropChanges();
  // A store the unit did not take: the user is told, the memory's name taken back.
  void StoreNotTaken(int memory);
  int SetGraphicGain(int band, int code, bool step, bool up);
  int AppendGraphicRecord(int band, int code);
  HRESULT Edges(bool lower, bool upper, EqFilterHandle** handles, DWORD* count);

  biamp::Model m_model{};
  biamp::Model m_snapshot{};
  // What the unit holds: the model when no change waits in the queue. The windows show the model
  // again at the next tick once it went back to it, or kept an edit it did not send.
  biamp::Model m_unitModel{};
  bool m_showUnitModel = false;
  // A program recalled from a file goes out whether or not the unit is found.
  bool m_sendingProgram = false;
  // The program's name before a store that the unit has not acknowledged yet.
  std::optional<std::string> m_nameBeforeStore;
  int m_portNumber = 1;
  int m_speed = 38400;
  int m_unitType = 2;
  int m_unitId = 1;
  bool m_graphicMode = true;
  bool m_configRequested = false;
  int m_responseTimer = 0;
  int m_pollTimer = 0;
  bool m_readBackDue = false;  // the poll is set short and no send puts it off
  // A recalled memory counts as stored once the whole unit has been read after the recall's answer:
  // the read that starts next (the poll) is the memory's.
  bool m_recallAnswered = false;
  plugin::RecallReadBack m_recallRead;
  std::list<biamp::QueuedCommand> m_queue;
  std::string m_received;
  CSerialPort m_port;
  std::vector<EqFilterHandle> m_filterList, m_edgeList;

  // Settings.
  bool m_noLoadSaveWarn = false;
  plugin::SystemControlSlot<biamp::CSystemControlDlg> m_systemControl{*this};
  plugin::PanelSlot<biamp::CEqPanelDlg, biamp::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_BIAMP_BAR, .window = IDD_BIAMP_EQ_WINDOW, .deviceList = IDC_BIAMP_DEVICE_LIST,
              .deviceListRequired = true}};
};
