// The device object of the Sony SRP-F300: configuration string and port,
// the command queue of the ASCII protocol with its timers, identification and
// device loss, the setup image with its reference copy, the index access of
// every value, the unit's memories with their names, and EQ program files.
#pragma once

#include <line_device.h>
#include <system_control_slot.h>
#include <unanswered_store.h>
#include <unit_copy.h>
#include <panel_slot.h>
#include <recall_read_back.h>
#include <serial_port.h>
#include <window_place.h>

#include <bitset>
#include <list>
#include <string>
#include <vector>

#include "sony_image.h"
#include "sony_dialog_ids.h"
#include "sony_panel.h"
#include "sony_system_control.h"
#include "sony_protocol.h"

namespace sony {

constexpr int kMemories = 50;
constexpr int kUnits = 99;

struct SonyMemoryEntry {
  uint8_t attribute = 0;
  uint8_t recallLock = 0;    // non-zero: cannot be recalled
  uint8_t writeEnabled = 1;  // zero: write-protected
  char name[kMemoryNameSize + 1] = "Not Yet Fetched";
};

struct SonyUnitMemories {
  bool namesRequested = false;
  unsigned nextName = 0;
  SonyMemoryEntry entries[kMemories];
};

extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;

}  // namespace sony

class CMyeq : public plugin::LineDevice {
public:
  static constexpr const char* kLineSettings = "19200,n,8,1";
  static constexpr int kResponseMs = 3000, kLongResponseMs = 7000;
  static constexpr int kIdleReadMs = 10000, kReadAfterEditMs = 250, kReadAfterImageMs = 8000;
  static constexpr int kGiveUpAfter = 5;
  // Tries of a command in a row that go unanswered before the unit counts as lost: with the reads
  // 10 s apart a unit that stops is shown gone within 20 s, as the other devices are.
  static constexpr int kLostAfterTimeouts = 3;
  // Handles beyond the filters.
  static constexpr int kLowCut = 31, kHighCut = 32, kSideEq = 33;

  CMyeq();
  ~CMyeq() override;

  // IEqDevice slots that differ from the common answers.
  PLUGIN_FILTER_AND_EDGE_SLOTS;
  STDMETHOD(IsDetected)() override { return m_online ? S_OK : -1; }
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;
  STDMETHOD(SelectFilter)(LONG handle) override;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;

  // IEqCrossover.

  // The conversation.
  void QueueCommand(char command, int parameter = 0, int channel = 0, int index = 0, const std::string& text = {});
  void QueueParameter(int number, int channel = 0, int index = 0) { QueueCommand('$', number, channel, index); }
  void QueueProgramRead() { QueueCommand('Q'); }
  void SendIdRequest() override;
  // One reply: 1 handled or rejected for its length or unit, 0 malformed.
  int ProcessMessage(const char* reply, size_t length);
  int ProcessMessage(const uint8_t* reply, size_t length) override {
    return ProcessMessage(reinterpret_cast<const char*>(reply), length);
  }
  bool ParsePortDescription(const char* text) override;

  // Filter values of a channel by index (the "$" write is queued); -1 when
  // the handle or channel does not offer the value.
  int GetFilterCaps(int channel, int handle) const;
  int GetFreqIndex(int channel, int handle, int* index) const;
  int SetFreqIndex(int channel, int handle, int index);
  int GetGainIndex(int channel, int handle, int* index) const;
  int SetGainIndex(int channel, int handle, int index);
  int GetBandwidthIndex(int channel, int handle, int* index) const;
  int SetBandwidthIndex(int channel, int handle, int index);
  int StepFreqIndex(int channel, int handle, bool up, bool allowOff);
  int StepGainIndex(int channel, int handle, bool up);
  int StepBandwidthIndex(int channel, int handle, bool up);
  // Channel-wide values.
  int GetLevelIndex(int channel, int* index) const;
  int SetLevelIndex(int channel, int index);
  int StepLevelIndex(int channel, bool up);
  int GetDelay(int channel, uint32_t* steps) const;
  int SetDelay(int channel, uint32_t steps);
  int StepDelay(int channel, bool up);
  enum class Dynamics { kAttack, kRelease, kThreshold, kRatio, kCompGain };
  int GetDynamicsIndex(Dynamics which, int input, int* index) const;
  int SetDynamicsIndex(Dynamics which, int input, int index);
  int StepDynamicsIndex(Dynamics which, int input, bool up);
  int GetLimiterIndex(int channel, int* index) const;
  int SetLimiterIndex(int channel, int index);
  int StepLimiterIndex(int channel, bool up);
  // After a filter's type changed: the values its type allows.
  static void NormalizeFilter(uint8_t* record);
  void SpreadFlatFilters();

  // Memories 1..50 of the current unit and EQ program files.
  void RequestMemoryNames() override;
  int RecallMemory(int memory);
  int StoreMemory(int memory, const std::string& name, bool recallLock, bool protect);
  // EQ program files: 1 when written (a failed write is shown, the partial file removed and the
  // modified state kept); 1 when taken and sent to the unit (a file of another device is refused
  // with a message); through the save and open dialogs 0 when cancelled.
  PLUGIN_PROGRAM_FILE_SLOTS;
  // The Recall Memory and Store Memory dialogs over the host's window, with the host busy.
  PLUGIN_MEMORY_DIALOG_SLOTS;
  const sony::SonyUnitMemories& UnitMemories() const { return Memories(); }
  // A name as the unit takes it: its first 21 letters, each letter the unit
  // lacks (control characters, "(", anything above 125) as one blank, padded
  // with blanks to 21.
  static std::string CleanMemoryName(const std::string& name);

  // The EQ panel: the bar's and the EQ window's controls from the model, and
  // what the panel's controls do.
  void FillPanel(HWND panel) override;
  // The EQ window's title: the host's name of the current channel, else "Sony".
  std::string PanelTitle() const override;
  std::string FilterName(int handle) const;
  HRESULT GetFilterName(int handle, char* buffer, size_t size) const;
  EqFilterHandle SelectedFilter() const { return m_minorDevice < sony::kChannels ? m_selectedFilter[m_minorDevice] : -1; }
  void PanelTypeChosen(int index);
  void PanelBypass(bool checked);
  void ToggleOutputOn(int output);
  void ToggleShowInverted(bool fromBar) { m_panels.ToggleInverted(fromBar); }
  sony::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }
  int PanelComboKind() const { return m_panelComboKind; }

  // What the System Control pages ask of the device object.
  // A byte of the image set (and marked edited) and its "$" parameter queued.
  void WriteByte(size_t offset, int value, int parameter, int channel = 0, int index = 0);
  // The unit's input EQ mode (0 graphic, 1 parametric) for both inputs, as the panel's GEQ/PEQ buttons set it.
  void SetEqMode(int mode);
  // Each output's mask of the outputs linked with it (A is 32 .. F is 1); "$" 54 once when one changed.
  void SetLinkGroups(const int masks[sony::kOutputs]);
  // The host's name of a channel; empty when it has none.
  std::string ChannelName(int channel) const { return HostMinorDeviceName(channel); }
  void NotifyHostOnce() { NotifyHostIfEnabled(0); }
  // The setup is read back soon after the writes of an apply.
  void ReadBackSoon() { m_idTimer = kReadAfterEditMs; }
  void RequestConfiguration();
  sony::CSystemControlDlg* SystemControl() const { return m_systemControl.Get(); }
  void SystemControlClosed() { m_systemControl.Forget(); }
  // The pages show what replies changed (unless values are being typed).
  void RefreshSystemControl();

  const sony::SonyImage& Image() const { return m_image; }
  sony::SonyImage& EditImage() { return m_image; }
  int UnitId() const { return m_unitId; }
  int PortNumber() const { return m_portNumber; }
  int CurrentChannel() const { return m_minorDevice; }
  const std::list<sony::SonyCommand>& Queue() const { return m_queue; }
  int ResponseTimer() const { return m_responseTimer; }
  bool NoLoadTime() const { return m_noLoadTime; }
  void SetNoLoadTime(bool value) { m_noLoadTime = value; }

protected:
  PLUGIN_LINK_HOOKS;
  bool OffersDevice2() const override { return false; }
  DWORD MaxMessageSize() const override { return 2048; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "COM 1, ID 1"; }
  void LoadValues(CConfig& config, const char* key) override;
  void SaveValues(CConfig& config, const char* key) override;
  BYTE LastMinorDevice() const override { return sony::kChannels - 1; }
  void SendWaiting() override {
    if (m_responseTimer <= 0) SendNextCommand();
  }

private:
  enum class Value { kFreq, kGain, kBandwidth };
  sony::SonyUnitMemories& Memories() { return m_memories[m_unitId - 1]; }
  const sony::SonyUnitMemories& Memories() const { return m_memories[m_unitId - 1]; }
  void ResetModel() override;
  void CloseLink() override { CloseDevice(); }
  void CopySnapshot() override { m_savedImage = m_image; }
  bool DiffersFromSnapshot() const override { return !(m_image == m_savedImage); }
  void ReopenPort();
  void CloseDevice();
  void SendNextCommand();
  void WriteFrame(const std::string& frame);
  void PollSerial();
  void Timeout();
  void GiveUpHead(bool lost);
  void TakeAccepted();
  // The unit stopped answering: the writes waiting for it go, and so does any edit it never accepted;
  // a store it did not accept is refused aloud.
  void DropUnansweredWrites();
  // Every window shows the unit's settings again.
  void ShowUnitImage();
  // Memory number could not be stored or recalled (what): the user is told.
  void TellMemoryRefused(const char* what, int number);
  void MarkEdited(size_t offset, size_t count);
  // The load-time note, unless the user asked not to see it again.
  void ShowLoadTimeNote();
  bool IsOutput(int channel) const { return channel >= sony::kInputs && channel < sony::kChannels; }
  bool Graphic() const { return m_image[sony::kEqMode] == 0; }
  // The filter record of a handle of channel, or null.
  uint8_t* FilterRecord(int channel, int handle);
  const uint8_t* FilterRecord(int channel, int handle) const;
  // The byte of a filter value and its "$" number; -1 when not offered.
  int ValueByte(int channel, int handle, Value which, size_t* offset) const;
  int SetValueIndex(int channel, int handle, Value which, int index);
  void FillFilterList(std::vector<EqFilterHandle>* list);

  sony::SonyImage m_image;
  sony::SonyImage m_savedImage;
  int m_unitId = 1;
  int m_portNumber = 0;
  bool m_online = false;
  // The unit's settings as far as known: the last whole read and the writes it answered since.
  plugin::UnitCopy<sony::SonyImage> m_unitImage;
  plugin::PendingStore m_pendingStore;
  int m_responseTimer = 0;
  int m_idTimer = 0;
  std::list<sony::SonyCommand> m_queue;
  sony::SonyReceiver m_receiver;
  CSerialPort m_port;
  EqFilterHandle m_selectedFilter[sony::kChannels] = {-1, -1, -1, -1, -1, -1, -1, -1};
  std::vector<EqFilterHandle> m_filterList, m_edgeList;
  EqFilterHandle m_oneEdge = -1;
  // Image bytes changed here since the setup read now in flight was written:
  // its answer does not overwrite them.
  std::bitset<sony::kImageSize> m_edited;
  // A recalled memory counts as stored once its settings have been read back.
  plugin::RecallReadBack m_recallRead;
  sony::SonyUnitMemories m_memories[sony::kUnits];

  // Settings.
  bool m_noLoadTime = false;
  plugin::SystemControlSlot<sony::CSystemControlDlg> m_systemControl{*this};
  int m_panelComboKind = 2;  // 0 edge shapes, 1 filter types, 2 nothing
  plugin::PanelSlot<sony::CEqPanelDlg, sony::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_SONY_BAR, .window = IDD_SONY_EQ_WINDOW, .deviceList = IDC_SONY_DEVICE_LIST,
              .deviceListRequired = true}};
};
