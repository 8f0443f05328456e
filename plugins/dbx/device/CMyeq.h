// The device object of the dbx processors: the serial link (command queue,
// acknowledgements, repetitions, polls, connect and loss), the processor's
// replies, the device model behind the host's filter slots, program
// memories and EQ program files.
#pragma once

#include <connected_device.h>
#include <panel_slot.h>
#include <recall_read_back.h>
#include <window_place.h>
#include <serial_port.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "DbxEqPanel.h"
#include "dbx_dialog_ids.h"
#include "dbx_build.h"
#include "dbx_frame.h"
#include "dbx_model.h"

namespace dbx {
class CSystemControlDlg;
}

class CMyeq : public plugin::ConnectedDevice, public dbx::CommandSink {
public:
  static constexpr int kResponseMs = 1000;
  static constexpr int kRereadMs = 60000;
  static constexpr int kLostMs = 5000;
  static constexpr int kMaxRepetitions = 4;
  static constexpr int kNameSlots = 256;
  static constexpr size_t kNameMax = 251;  // the longest name one frame carries

  struct CommandNode {
    int command = 0;
    uint8_t first = 0, second = 0;
    std::string text;
    uint8_t sequence = 0;
    int repetitions = 0;
  };
  enum class Addressing { kLost, kDirect, kNetwork };

  CMyeq();
  ~CMyeq() override;

  // IEqDevice.
  PLUGIN_FILTER_AND_EDGE_SLOTS;
  STDMETHOD(IsDetected)() override;
  PLUGIN_LINK_SLOTS;
  STDMETHOD(SetMinorDevice)(BYTE id) override;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;
  PLUGIN_SYSTEM_CONTROL_SLOTS;

  // IEqCrossover.

  // The link.
  // The model's writes are the user's changes; while the unit is not online they wait in the queue,
  // and the program shows itself changed at once.
  void QueueCommand(int command, int first, int second) override {
    m_recallRead.Edited();
    Queue(command, first, second, "");
    UpdateModified();
  }
  void Queue(int command, int first, int second, const std::string& text);
  void SendNextCommand(bool repeat);
  void OnResponseTimeout();
  void PollSerial();
  void QueueProgramRead();
  void SendIdRequest() override;
  void ReopenSerial();
  void SetOffline();
  // 1 when taken, 0 when refused.
  int ProcessMessage(const uint8_t* bytes, size_t length) override;

  // Program memories of the processor.
  void RecallProgram(int index);
  void StoreToMemory(int index, const std::string& name);
  // EQ program files: 1 when written or loaded; failures are shown.
  int StoreToFile(const std::string& path, const std::string& comment) override;
  int RecallFromFile(const std::string& path) override;

  // The dialogs: Recall (after the note that offers to store first) and Store,
  // and the EQ program files through the file dialogs (1 when written or loaded).
  void RunRecallSequence();
  void RunStoreDialog();
  // What the dialogs read and set.
  static constexpr const char* kLogoName = "DBXLOGO";
  const char* LongName() const { return m_identity.longName; }
  const char* Version() const { return m_identity.version; }
  bool ConfigureFromPanel() const { return m_configureFromPanel; }
  void SetConfigureFromPanel(bool flag) { m_configureFromPanel = flag; }
  int LastMemory() const { return m_lastMemory; }
  bool DontAskBeforeLoading() const { return m_noLoadSaveWarning != 0; }
  // What the System Control window uses.
  const char* ShortName() const { return m_identity.shortName; }
  void NotifyChanged() { NotifyHost(0); }
  void NotifyTitleChanged() { NotifyHost(1); }
  // Around the System Control window's writes: the host hears nothing while they run and once
  // when they are done, then with the title when the program's modified mark changed meanwhile.
  void HoldHostNotices() {
    m_modifiedAtHold = Modified();
    SetNotifyEnabled(false);
  }
  void ReleaseHostNotices() {
    SetNotifyEnabled(true);
    NotifyHost(Modified() != m_modifiedAtHold ? 1 : 0);
  }
  // What the EQ panel edits.
  int SelectedHandle() const { return m_selected; }
  // The current channel's gain: an input's level or an output's.
  void SetChannelGainText(const std::string& text);
  void StepChannelGain(bool up);
  // The EQ window's title: the build's name or the current channel's.
  std::string PanelTitle() const override;
  void AskHostToConfigure();
  void SystemControlClosed(dbx::CSystemControlDlg* window);
  // The names the host gives the channel of a minor id (all of them, one after the other).
  std::string MinorDeviceNames(int minorId) const;
  // "(n) " and those names.
  std::string ChannelCaption(int minorId, int number);
  // "Sys Control" of the EQ panel: the window opened with the host busy.
  // The model moved other values: the System Control window shows them.
  void ModelMoved() override;

  bool ParsePortDescription(const char* text);
  std::string FilterName(int handle) const { return m_model.FilterName(handle); }

  const dbx::DeviceModel& Model() const { return m_model; }
  dbx::DeviceModel& EditModel() { return m_model; }
  // A recall or store on the unit: false (told why) when the unit is not online.
  bool RecallOnUnit(int index);
  bool StoreOnUnit(int index, const std::string& name);
  const std::deque<CommandNode>& Commands() const { return m_queue; }
  const std::string& StoredName(int index) const { return m_names[index]; }
  int Overwritable() const { return m_overwritable; }
  int FurtherPrograms() const { return m_further; }
  int ConnectState() const { return m_connectState; }
  bool Online() const;
  int UnitId() const { return m_unitId; }

protected:
  PLUGIN_REQUEST_HOOKS;
  // The host opens a dbx device through IEqDevice::Open.
  bool OffersDevice2() const override { return false; }
  DWORD MaxMessageSize() const override { return 512; }
  std::string PortDescription() const override;
  // The 240 numbers its units from 1: its default must be a description it takes itself.
  std::string DefaultPortDescription() const override { return Is480() ? "COM 1, ID 0" : "COM 1, ID 1"; }
  void LoadValues(CConfig& config, const char* key) override;
  void SaveValues(CConfig& config, const char* key) override;
  BYTE LastMinorDevice() const override { return static_cast<BYTE>(m_model.LastChannel()); }
  HRESULT OpenDevice(const char* config, DWORD minorId) override;

private:
  friend struct CMyeqTestAccess;
  bool Is480() const { return dbx::kBuild.traits.is480; }
  void ResetProgram();
  void SendBytes(const uint8_t* bytes, size_t count);
  void SendControl(uint8_t byte);
  void HandleControl(uint8_t byte);
  void HandleReply(const dbx::FrameView& frame);
  void AfterMessage();
  void LinkLost();
  void DeviceAnswered();
  // The command frame of the head, or empty when it has no layout or must wait.
  bool BuildPayload(const CommandNode& node, dbx::Command* command, bool* wait);
  bool IsQueued(int command, int block) const;
  // A recall or store of memory index while the unit is not online: told (action "recalled" or
  // "stored"), and true.
  bool Unanswered(int index, const char* action);
  // The panel's controls in window (the bar or the EQ window) from the model.
  void FillPanel(HWND window) override;
  HRESULT SortedHandles(std::vector<EqFilterHandle>& list, EqFilterHandle** handles, DWORD* count);

  dbx::DeviceModel m_model;
  dbx::ProgramImage m_reference;
  void CloseLink() override;
  void CopySnapshot() override { m_reference = m_model.Image(); }
  bool DiffersFromSnapshot() const override {
    return std::memcmp(m_reference.Bytes(), m_model.Image().Bytes(), dbx::kImageSize) != 0;
  }
  CSerialPort m_port;
  dbx::Framer m_framer;
  std::deque<CommandNode> m_queue;
  int m_comPort = 0;
  int m_unitId = 0;
  int m_responseTimer = 0;
  int m_rereadTimer = 0;
  int m_idleTime = 0;
  int m_resyncRun = 0;
  uint8_t m_sequence = 1;
  // 240: connect state 0 to 4, recall waiting to go out.
  int m_connectState = 0;
  int m_pendingRecall = -1;
  bool m_recallPending = false;
  // A recalled memory counts as stored once the program read that the unit's end of the recall starts
  // has come back (its last answer: the names' count).
  plugin::RecallReadBack m_recallRead;
  // 480: online, addressing and presence.
  bool m_online = false;
  Addressing m_addressing = Addressing::kLost;
  bool m_present[128] = {};
  int m_lastByte81 = -1;  // -1: not received since the reset
  int m_overwritable = 0;
  int m_further = 0;
  std::vector<std::string> m_names;
  bool m_answered = false;
  std::vector<EqFilterHandle> m_filterList, m_edgeList, m_oneEdge;

  dbx::CSystemControlDlg* m_systemControl = nullptr;
  int m_noLoadSaveWarning = 0;
  int m_lastMemory = 0;  // the memory last recalled or stored
  bool m_configureFromPanel = false;
  bool m_modifiedAtHold = false;  // the modified mark when the host's notices were held
  std::vector<MinorDevice> m_configuredChannels;  // the list Configure hands back
  bool m_mutesKnown = false;  // 240: the unit reported its mutes since the last reset
  plugin::PanelSlot<dbx::CEqPanelDlg, dbx::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_DBX_BAR, .window = IDD_DBX_EQ_WINDOW, .deviceList = IDC_DBX_EQ_DEVICE}};
};
