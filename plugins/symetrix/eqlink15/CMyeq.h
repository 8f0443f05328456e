// The device object of the Symetrix 9022: configuration string and port,
// the priority queue of serial commands with its timers, identification and
// device loss, the model with its saved-program copy, the filter handles the
// host draws and edits, the unit's eight memories and EQ program files.
#pragma once

#include <line_device.h>
#include <system_control_slot.h>
#include <panel_slot.h>
#include <recall_read_back.h>
#include <serial_port.h>
#include <window_place.h>

#include <bitset>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "symetrix_dialog_ids.h"
#include "symetrix_model.h"
#include "symetrix_panel.h"
#include "symetrix_system_control.h"
#include "symetrix_protocol.h"

namespace symetrix {


// One queued command: it carries no value, a write takes it from the model when it goes out.
struct SymetrixCommand {
  uint8_t code = 0;
  uint8_t parameter = 0;
  std::string text;
  int priority = 0;
  int retries = 0;
};

// Filter handles: 0..30 equalizer A, 31..61 equalizer B, then the edges.
constexpr int kHandlesPerEq = 31;
constexpr int kHighPassA = 62, kHighPassB = 63, kLowPassA = 64, kLowPassB = 65;
// Selectors of StepLevel: input gains, output gains, compressor gains (A low, A high, B low, B high).
constexpr int kSplitA = -2, kSplitB = -1;

extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;

}  // namespace symetrix

class CMyeq : public plugin::LineDevice {
public:
  static constexpr int kResponseMs = 1000, kIdentifyMs = 5000, kMaxSends = 5, kReadAfterApplyMs = 250;

  CMyeq();
  ~CMyeq() override;

  // IEqDevice slots that differ from the common answers.
  PLUGIN_FILTER_AND_EDGE_SLOTS;
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;

  // The conversation.
  void QueueCommand(uint8_t code, int parameter = 0, const std::string& text = {});
  void QueueWrite(int parameter) { QueueCommand(symetrix::kParameterWrite, parameter); }
  int QueueProgramRead();
  void SendIdRequest() override;
  void RequestMemoryNames() override;
  // One collected reply: false when it failed the header checks.
  int ProcessMessage(const uint8_t* reply, size_t length) override;
  bool ParsePortDescription(const char* text) override;

  // Steps of the values that are not filters (queued like the filter operations).
  int StepLevel(int selector, bool up);
  int StepFrequencyIndex(int handle, bool up);
  int StepSlope(int handle, bool up);
  int StepDelay(int channel, bool up);
  int StepThreshold(int column, bool up);
  int StepRatio(int column, bool up);
  int StepKnee(int column, bool up);
  int StepAttack(int column, bool up);
  int StepRelease(int column, bool up);
  int ZeroFilterGain(int handle, bool send);
  int SendFilterParams(int handle);
  void SpreadFlatFilters();

  // Memories 1 to 8 and EQ program files.
  int RecallMemory(int memory);
  int StoreMemory(int memory, const std::string& name);
  const char* MemoryName(int memory) const;
  // EQ program files: 1 when written (nothing happens when the file cannot be made); 1 when loaded
  // and sent (another device's file is refused with a message); through the dialogs 0 when cancelled.
  PLUGIN_PROGRAM_FILE_SLOTS;

  // The EQ panel: the bar's and the EQ window's controls from the model, and
  // what the panel's controls do.
  void FillPanel(HWND panel) override;
  // The EQ window's title: the host's name of the current output, else "Symetrix".
  std::string PanelTitle() const override;
  std::string FilterName(int handle) const;
  EqFilterHandle SelectedFilter() const { return m_selected; }
  bool IsGraphicBand(int handle) const { return handle >= 0 && handle < symetrix::kHighPassA && IsGraphic(handle); }
  bool IsParametricBand(int handle) const;
  void ToggleShown(int kind, int block);
  void SetOutputGainIndex(int index);
  void ToggleBandOut(int handle);
  void ToggleOutputBypass(int output);
  void ToggleConnection();
  void RequestConfiguration();
  // The Recall button: the save-before-loading note, then the Recall dialog.
  void RecallWithSaveNote();
  // The Recall Memory and Store Memory dialogs over the host's window, with the host busy.
  PLUGIN_MEMORY_DIALOG_SLOTS;
  bool PortOpen() const { return m_port.IsOpen() != FALSE; }
  symetrix::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }
  bool NoLoadSaveWarn() const { return m_noLoadSaveWarn; }

  // A write of the model's value of parameter, while the device is there and the host is not dragging.
  int Write(int parameter) { return QueueIfLive(parameter); }
  // The settings are read back soon after the writes of an apply.
  void ReadBackSoon() { m_idTimer = kReadAfterApplyMs; }
  symetrix::CSystemControlDlg* SystemControl() const { return m_systemControl.Get(); }
  void SystemControlClosed() { m_systemControl.Forget(); }
  // The pages show what a reply changed (unless values are being typed).
  void RefreshSystemControl();

  const symetrix::Model& Model() const { return m_model; }
  symetrix::Model& EditModel() { return m_model; }
  int UnitId() const { return m_unitId; }
  int PortNumber() const { return m_portNumber; }
  int Speed() const { return m_speed; }
  int CurrentChannel() const { return m_minorDevice; }
  const std::list<symetrix::SymetrixCommand>& Queue() const { return m_queue; }
  int ResponseTimer() const { return m_responseTimer; }
  int IdentifyTimer() const { return m_idTimer; }
  bool Shown(int block, int channel) const { return m_show[channel][block]; }
  void SetShown(int block, int channel, bool shown) { m_show[channel][block] = shown; }
  enum Block { kShowEq, kShowHighPass, kShowLowPass };

protected:
  PLUGIN_REQUEST_HOOKS;
  bool OffersDevice2() const override { return false; }
  DWORD MaxMessageSize() const override { return 512; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "COM 1, SPEED 38400, ID 1"; }
  BYTE LastMinorDevice() const override { return symetrix::kChannels - 1; }
  void SendWaiting() override {
    if (m_responseTimer <= 0) SendNextCommand();
  }

private:
  enum class Value { kFreq, kGain, kBandwidth };
  // Two graphic equalizers on the current output: only its own stays shown.
  void KeepOneGraphicShown();
  void ResetModel() override;
  void CloseLink() override { m_port.Close(); }
  void CopySnapshot() override { m_savedModel = m_model; }
  bool DiffersFromSnapshot() const override { return !(m_model == m_savedModel); }
  bool OpenLine() override;
  void Enqueue(uint8_t code, int parameter, const std::string& text);
  void SendNextCommand();
  void SendFrame(const std::vector<uint8_t>& frame);
  void PollSerial();
  void Timeout();
  // The model's operations queue only while the device is there and the host is not dragging.
  int QueueIfLive(int parameter);
  // A change for the unit while it is not found (and the host is not dragging) is not sent; the model
  // keeps it, as the user's own until the unit is read again. True when not sent.
  bool RefuseChange(uint8_t code);
  // The unit is found lost: the changes still waiting for it go, the model is what it holds again and a
  // store it never acknowledged is refused aloud.
  void DropChanges();
  // A store the unit did not take: the user is told, the memory's name taken back.
  void StoreNotTaken(int memory);
  bool Routed(uint8_t route) const { return (route >> m_minorDevice) & 1; }
  bool IsGraphic(int handle) const { return m_model.eq[handle / symetrix::kHandlesPerEq].graphic != 0; }
  // The model byte of a handle's value, its parameter and its index range; null when the handle has no such value.
  uint8_t* ValueByte(int handle, Value which, int* parameter, int* lo, int* hi);
  int SetIndex(int handle, Value which, int index);
  int StepIndex(int handle, Value which, bool up);
  HRESULT Edges(bool lower, bool upper, EqFilterHandle** handles, DWORD* count);
  uint8_t* BandByte(int column, symetrix::BandField field, int* parameter);
  int StepBand(int column, symetrix::BandField field, int lo, int hi, bool up);

  symetrix::Model m_model{};
  symetrix::Model m_savedModel{};
  // What the unit holds: the model when no change waits in the queue. The windows show the model
  // again at the next tick once it went back to it, or kept an edit it did not send.
  symetrix::Model m_unitModel{};
  bool m_showUnitModel = false;
  // A program recalled from a file goes out whether or not the unit is found.
  bool m_sendingProgram = false;
  // The program's name before a store that the unit has not acknowledged yet.
  std::optional<std::string> m_nameBeforeStore;
  char m_memoryNames[symetrix::kMemories][symetrix::kNameSize + 1] = {};
  bool m_show[symetrix::kChannels][3] = {{true, true, true}, {true, true, true}};
  int m_unitId = 1;
  int m_portNumber = 0;
  int m_speed = 38400;
  int m_responseTimer = 0;
  int m_idTimer = 0;
  std::list<symetrix::SymetrixCommand> m_queue;
  symetrix::ReplyAssembler m_receiver;
  CSerialPort m_port;
  std::vector<EqFilterHandle> m_filterList, m_edgeList;
  // Image bytes written since the settings read now under way was sent: its reply does not overwrite them.
  std::bitset<symetrix::kImageSize> m_edited;
  // A recalled memory counts as stored once the settings image read after the recall's answer has
  // come back (the output bypasses are no part of a memory).
  plugin::RecallReadBack m_recallRead;

  // Settings.
  bool m_noLoadSaveWarn = false;
  plugin::SystemControlSlot<symetrix::CSystemControlDlg> m_systemControl{*this};
  plugin::PanelSlot<symetrix::CEqPanelDlg, symetrix::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_SYMETRIX_BAR, .window = IDD_SYMETRIX_EQ_WINDOW, .deviceList = IDC_SYMETRIX_DEVICE_LIST,
              .deviceListRequired = true}};
};
