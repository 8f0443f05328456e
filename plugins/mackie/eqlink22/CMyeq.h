// The device object of the Mackie DX8 mixer: configuration string and
// serial port, the priority queue of messages with its response and
// refresh timers, detection and loss, the image with its stored-program
// snapshot, the filter handles the host draws and edits, the mixer's sixteen
// memories and EQ program files, and the panels and dialogs.
#pragma once

#include <line_device.h>
#include <panel_slot.h>
#include <serial_port.h>
#include <system_control_slot.h>
#include <window_place.h>

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "mackie_dialog_ids.h"
#include "mackie_image.h"
#include "mackie_panel.h"
#include "mackie_protocol.h"
#include "mackie_system_control.h"

namespace mackie {

// One queued message. Its value is taken from the image when it goes out.
struct MackieRequest {
  uint8_t id = 0;
  int priority = 0;
  uint8_t dataType = 0;  // of a parameter; 0 for a string request
  uint8_t channel = 0;   // as on the line: input 1..8, output 1..2, 0 for the outputs' mutes
  uint8_t parameter = 0; // parameter, string or memory number as on the line
  std::string text;      // the name a Receive String carries
  int sends = 0;
};

// Filter handles of the current channel.
constexpr int kFirstParametric = 31, kLowShelf = 36, kHighShelf = 37, kHandles = 38;
// Display flags of the panel's Show boxes.
enum Shown { kShowGraphic, kShowParametric, kShowShelf };

extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;

}  // namespace mackie

class CMyeq : public plugin::LineDevice {
public:
  static constexpr int kResponseMs = 1000, kRefreshMs = 5000, kSoonMs = 250, kMaxSends = 5;

  CMyeq();
  ~CMyeq() override;

  // IEqDevice slots that differ from the common answers.
  PLUGIN_FILTER_SLOTS;
  STDMETHOD(IsProgramPending)() override { return m_programPending ? S_OK : -1; }
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;

  // The conversation with the mixer.
  void QueueMessage(uint8_t id, uint8_t dataType, uint8_t channel, uint8_t parameter, const std::string& text = {});
  // An edit of the user's: a read after a recall no longer counts as the memory.
  void QueueParmEdit(uint8_t dataType, uint8_t channel, uint8_t parameter) {
    m_recallRead = RecallRead::kNone;
    QueueMessage(mackie::kParmEdit, dataType, channel, parameter);
  }
  void SendQueued();
  // One frame from the mixer: false when it failed the sync, unit or length checks.
  int ProcessMessage(const uint8_t* frame, size_t length) override;
  void SendIdRequest() override;
  void RequestAllParameters();
  void RequestMemoryNames() override;
  bool ParsePortDescription(const char* text) override;

  // The model's edits: nearest index stored, then one Parm Edit queued while
  // the mixer is there and not in local mode (-1 otherwise, the model keeps the value).
  int ZeroFilterGain(int handle, bool send);
  int SendFilterParams(int handle);
  void ResetFlatFrequencies();
  int SetOutputGain(int index);
  // Steps within the scales' bounds (queued whether or not the mixer is there).
  int StepMixLevel(int input, int output, bool up);
  int StepOutputGain(bool up);
  int StepCompressor(int output, int offset, bool up);
  // A parameter's new value, stored and queued when it differs from the model.
  void ApplyValue(uint8_t dataType, uint8_t channel, uint8_t parameter, uint8_t value);
  void ToggleMute(int channel);
  void ToggleBypass(int which);
  void ToggleShown(int which);

  // Memories 1 to 16 and EQ program files.
  int RecallMemory(int memory);
  int StoreMemory(int memory, const std::string& name);
  const std::string& MemoryName(int memory) const;
  // EQ program files: 1 when written (a file that cannot be written is said so and changes
  // nothing); 1 when loaded and sent (another device's or a short file is refused with a message).
  PLUGIN_PROGRAM_FILE_SLOTS;
  PLUGIN_MEMORY_DIALOG_SLOTS;

  // The EQ panel.
  void FillPanel(HWND panel) override;
  std::string PanelTitle() const override;
  std::string FilterName(int handle) const;
  EqFilterHandle SelectedFilter() const { return m_selected; }
  void RequestConfiguration();
  mackie::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }
  void Notify(DWORD flag) { NotifyHostIfEnabled(flag); }
  void ReadSoon() { m_refreshTimer = kSoonMs; }
  mackie::CSystemControlDlg* SystemControl() const { return m_systemControl.Get(); }
  void SystemControlClosed() { m_systemControl.Forget(); }

  // What tests and the pages read.
  const mackie::Image& Model() const { return m_image; }
  mackie::Image& EditModel() { return m_image; }
  int CurrentChannel() const { return m_minorDevice; }
  int UnitId() const { return m_unitId; }
  int PortNumber() const { return m_portNumber; }
  const std::list<mackie::MackieRequest>& Queue() const { return m_queue; }
  int ResponseTimer() const { return m_responseTimer; }
  int RefreshTimer() const { return m_refreshTimer; }
  bool Shown(int which) const { return m_show[which]; }
  void SetShown(int which, bool shown) { m_show[which] = shown; }

protected:
  PLUGIN_REQUEST_HOOKS;
  bool OffersDevice2() const override { return false; }
  DWORD MaxMessageSize() const override { return 512; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "COM 1, ID 0"; }
  BYTE LastMinorDevice() const override { return mackie::kChannels - 1; }
  void SendWaiting() override {
    if (m_responseTimer <= 0) SendQueued();
  }

private:
  void CloseLink() override { m_port.Close(); }
  void CopySnapshot() override { m_snapshot = m_image; }
  bool DiffersFromSnapshot() const override { return !(m_image == m_snapshot); }
  enum class Value { kFreq, kGain, kWidth };
  // The address of a handle's value on the current channel; false when the handle has none.
  bool AddressOf(int handle, Value which, uint8_t* dataType, uint8_t* channel, uint8_t* parameter) const;
  int SetIndex(int handle, Value which, int index);
  int StepIndex(int handle, Value which, bool up);
  int QueueIfLive(uint8_t dataType, uint8_t channel, uint8_t parameter);
  // A change for the mixer while it is not found (and the host is not dragging) is not sent; the image
  // keeps it, as the user's own until the mixer is read again. True when not sent.
  bool RefuseChange(uint8_t id);
  // The mixer is found lost: the changes still waiting for it go, and so do those written since it last
  // answered; the image is what it held then again.
  void DropChanges();
  bool OpenLine() override;
  void ResetModel() override;
  void ReadSerial();
  void RetryRequest();
  void RefreshSystemControl();
  void SendFrame(const std::vector<uint8_t>& frame);
  bool FullRefresh() const { return m_forceFull || m_systemControl.Get(); }

  mackie::Image m_image{};
  mackie::Image m_snapshot{};
  // What the mixer holds: the image as of its last answer with no change waiting. The windows show
  // the image again at the next tick once it went back to it, or kept an edit it did not send.
  mackie::Image m_unitImage{};
  bool m_showUnitImage = false;
  // A program recalled from a file goes out whether or not the mixer is found.
  bool m_sendingProgram = false;
  // The program's name before a store (the mixer acknowledges none) until the mixer answers after it.
  std::optional<std::string> m_nameBeforeStore;
  int m_storing = 0;
  mackie::MemoryNames m_memoryNames;
  bool m_show[3] = {true, true, true};
  bool m_forceFull = true;
  // A recalled memory counts as stored once the full read that follows it has come back.
  enum class RecallRead { kNone, kAwaited, kReading };
  RecallRead m_recallRead = RecallRead::kNone;
  int m_portNumber = 1;
  int m_unitId = 0;
  int m_responseTimer = 0;
  int m_refreshTimer = 0;
  unsigned m_burst = 0;
  std::list<mackie::MackieRequest> m_queue;
  mackie::FrameAssembler m_receiver;
  CSerialPort m_port;
  std::vector<EqFilterHandle> m_filterList;

  plugin::SystemControlSlot<mackie::CSystemControlDlg> m_systemControl{*this};
  plugin::PanelSlot<mackie::CEqPanelDlg, mackie::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_MACKIE_BAR, .window = IDD_MACKIE_EQ_WINDOW, .deviceList = IDC_MACKIE_DEVICE_LIST,
              .deviceListRequired = true}};
};
