// The device object of the 280 processor (and its FDS-388 build): the
// program image with its reference copy, the stereo link of the two sides,
// the conversation through the host's MIDI ports (identification, program
// dumps, NRPN parameter writes, polling and loss), memories and EQ program
// files.
#pragma once

#include <device_link.h>
#include <connected_device.h>
#include <dialog_device.h>
#include <panel_slot.h>
#include <request_cycle.h>
#include <window_place.h>
#include <midi_block.h>

#include <memory>
#include <string>
#include <vector>

#include "CEqPanel.h"
#include "build_identity.h"
#include "dialog_templates.h"
#include "jbl_wire.h"
#include "program_image.h"
#include "system_controls.h"

namespace jbl {
class CSystemControlDlg;
}  // namespace jbl

class CMyeq : public plugin::ConnectedDevice, public plugin::DialogDevice {
public:
  static constexpr int kPrograms = 60;
  static constexpr int kResponseMs = plugin::RequestCycle::kResponseMs;
  static constexpr int kPollMs = plugin::RequestCycle::kPollMs;
  static constexpr int kAfterParameterMs = 250;
  static constexpr int kAfterRecallMs = 500;
  static constexpr int kLostPolls = 3;
  static constexpr int kSyncReadMs = 2000;

  CMyeq();
  ~CMyeq() override;

  // IEqDevice slots of this device.
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;
  STDMETHOD(GetFilters)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(GetLinkedFilters)(EqFilterHandle** handles, DWORD* count) override;
  PLUGIN_EDGE_SLOTS;
  STDMETHOD(GetLinkedEdges)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(FlattenAll)() override;
  STDMETHOD(SendFilter)(LONG handle) override;
  PLUGIN_FILTER_VALUE_SLOTS;
  STDMETHOD(IsDetected)() override { return Detected() ? S_OK : -1; }
  PLUGIN_LINK_SLOTS;
  PLUGIN_SYSTEM_CONTROL_SLOTS;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;

  // IEqCrossover.
  STDMETHOD(GetLinkedUpperEdge)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(GetLinkedLowerEdge)(EqFilterHandle** handles, DWORD* count) override;

  // The model: 0 done (or refused by the link), -1 locked or not a handle.
  int SetFreqIndex(int handle, int index, bool extended);
  int StepFreqIndex(int handle, bool up, bool extended);
  int SetOutputGain(float db);
  int GetTypeIndex(int handle) const;
  int GetSlopeIndex(int handle) const;
  std::string GetFilterName(int handle) const;
  void SetLinked(bool linked) { m_linked = linked; }
  bool Linked() const { return m_linked; }

  // The conversation: 1 sent (or nothing to send), 0 failed.
  void SendIdRequest() override;
  int SendProgramRequest(int program);
  int SendProgramDump(int program);
  int RecallProgram(int program);
  int SendCCMessage(int number, int value, bool lowFirst);
  int SendFreq(int handle);
  int SendGain(int handle);
  int SendBandwidth(int handle);
  int SendSlope(int handle);
  int SendType(int handle);
  // Reads program n of the unit into the scratch image, pumping the host's
  // messages for at most two seconds; true when it arrived.
  bool ReadProgramSync(int program);
  std::string GetScratchProgramName() const;

  // Memories 1 to 60 and EQ program files (by path): 1 done, 0 refused or failed.
  int StoreProgram(int program);
  int StoreToFile(const std::string& path, const std::string& comment) override;
  int RecallFromFile(const std::string& path) override;
  // The file dialogs in the shared dialogs' style.
  using plugin::DialogDevice::StoreToDisk;
  using plugin::DialogDevice::RecallFromDisk;

  // System Control: the values of side 0 (Left) or 1 (Right) as the dialog shows them, and the
  // parameter writes of the fields that differ from them (carried to the partner while linked).
  jbl::SideControls ReadSide(int side) const;
  void sendChanges(int side, const jbl::SideControls& edited);
  // An edge of the side one index up or down, reaching "Out" at either end.
  int StepEdge(int side, int edge, bool up);
  void ReportStatus() { NotifyHostIfEnabled(0); }
  EqHostCookie Cookie() const { return m_cookie; }
  // Where the System Control and EQ windows were, kept in the settings.
  plugin::WindowPlace& MainPlace() { return m_mainPlace; }
  void SystemControlGone(jbl::CSystemControlDlg* dialog);
  // An open System Control window takes the model's values.
  void RefreshSystemControl();
  jbl::CSystemControlDlg* SystemControl() const { return m_systemControl; }

  // The EQ panel: a window holding the panel's controls shows the model; the panel's own edits.
  void FillPanel(HWND window) override;
  // The EQ window's title: the opened channel's name, or the short name.
  std::string PanelTitle() const override { return m_panelTitle; }
  // The channel list's entry for the current channel: the name the host gives as current when the
  // list holds it, else the host's name of the current output (a device whose own name is not listed).
  std::string ListedCurrentName() const;
  EqFilterHandle Selected() const { return m_selected; }
  void Select(EqFilterHandle handle) { m_selected = handle; }
  // A filter's type (its bandwidth byte reset when the type changes, the partner's too while
  // linked) or an edge's type; a shelf's or edge's slope; the mute of output 0..7.
  void ChangeType(int handle, int type);
  void ChangeSlope(int handle, int slope);
  void ToggleMute(int output);
  jbl::CEqWindowDlg* EqWindow() { return &m_panels.EqWindow(); }

  // The program memory dialogs, modal, with the host's busy flag set; 0.
  int DoRecallDialog();
  int DoStoreDialog();
  // The configuration dialog offers "System Control..." when opened from the panel or System Control.
  void SetConfigureFromPanel(bool fromPanel) { m_configureFromPanel = fromPanel; }

  // What the shared dialogs ask of the device.
  PLUGIN_DIALOG_DEVICE_ANSWERS;
  const char* LogoName() const override { return jbl::kBuild.logoName; }
  const char* ConfigurationNameOf(int) const override { return ""; }
  int ConfigurationIndex() const override { return 0; }
  void SetConfigurationIndex(int) override {}
  int DetectedConfiguration() const override { return kNoDetectedConfiguration; }
  bool ConfigureFromPanel() const override { return m_configureFromPanel; }
  void ResetCurrentChannel() override { SetMinorDevice(0); }
  void OpenSystemControlWindow() override { OpenSystemControl(); }
  const plugin::ConfigForm& ConfigurationForm() const override;
  const char* DefaultChannelName(int channel) const override;
  bool DefaultChannelShown(int channel) const override { return channel == 0 || channel == 4; }
  std::string DeviceNamePrefix() const override { return jbl::kBuild.namePrefix; }
  bool PassesTakenNamesQuietly() const override { return true; }
  int LastMemory() const override { return m_lastProgram; }
  void SetLastMemory(int memory) override { m_lastProgram = memory; }
  bool ReadMemorySummary(int memory, plugin::MemorySummary* summary) override;
  std::string MemoryStatus(const plugin::MemorySummary& summary, bool store) const override;
  bool RecallMemory(int memory) override;
  // The program shown in the Store dialog, as read into the scratch image.
  bool CurrentProgramOemLocked() const override { return m_scratch[jbl::kOemLock] != 0; }
  bool CurrentProgramLocked() const override { return m_scratch[jbl::kLockFlag] != 0; }
  const char* OemLockedRefusal() const override { return "Cannot overwrite an OEM original program."; }
  std::string BlankProgramName(int memory) const override;
  void SetLockAfterStore(bool lock) override { m_lockAfterStore = lock; }
  bool MapProgramName(const std::string& name, uint8_t codes[8]) const override;
  bool StoreMemory(int memory, const uint8_t codes[8]) override;
  bool HardwareDetected() const override { return Detected(); }
  int HardwareVersion() const override { return m_hardwareVersion; }
  std::string DetectedUnitName() const override;

  const std::string& LastFolder() const override { return m_lastFolder; }
  const jbl::Image& Current() const { return m_current; }
  jbl::Image& EditCurrent() { return m_current; }
  const jbl::Image& Scratch() const { return m_scratch; }
  int Channel() const { return m_channel; }

protected:
  PLUGIN_REQUEST_HOOKS;
  bool OffersDevice2() const override { return false; }
  DWORD MaxMessageSize() const override { return 1024; }
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "MIDI 1"; }
  // "MIDI %d" copied into a buffer exactly as long as the text, without a terminator.
  bool PortTextNeedsTerminator() const override { return false; }
  BYTE LastMinorDevice() const override { return jbl::kMinorDevices - 1; }
  HRESULT OpenDevice(const char* config, DWORD minorId) override;

private:
  bool Active() const override { return m_requestBlock.IsAllocated() && m_programBlock.IsAllocated(); }
  // The program's name is the one the unit holds, once it is detected.
  std::string ProgramName(bool* changed) const override;
  void CloseLink() override;
  void CopySnapshot() override { m_reference = m_current; }
  bool DiffersFromSnapshot() const override { return !(m_current == m_reference); }
  bool Detected() const { return m_type == jbl::kTypeXByte || m_type == jbl::kTypePByte; }
  // A program stored or recalled on a unit that is not found: the user is told it does not answer (true).
  bool RefusedOnUnit(int program, const char* action);
  bool ParsePort(const char* config);
  bool SendRequest(uint8_t function, uint8_t data);
  void StartRequest();
  void FinishRequest();
  void ParameterSent();
  void Timeout();
  // The third poll in a row without an answer: the unit is shown gone until it answers again, and
  // the edits it never read back go.
  void LoseUnit();
  // Edits sent that the unit never read back before it was found lost go: the program is the one last
  // read from the unit again, and every window shows it.
  void BackToUnitImage();
  void Poll();
  void TakeProgram(const uint8_t* message, size_t size);
  void TakeIdResponse(const uint8_t* message, size_t size);
  // Sends number (Left) or number + 256 (Right) for handle and, while linked, its partner.
  int SendLinked(int handle, int leftNumber, int value, int partnerValue, bool lowFirst);
  // Moves handle's byte at offset to index, its partner's by the same step within lo..hi.
  bool MoveWithPartner(int handle, int (*byteOf)(int), int index, int lo, int hi);
  HWND SystemControlWindow() const;
  double DelayOf(int side, int offset) const;
  void SendDelayChange(int side, int k, double ms);
  void ResetSecondFilter(int side, int k);
  void SendPhaseChange(int side, int k, int degrees);
  void SendLimitChange(int side, int k, int index);
  void SendEdgeChanges(int edge, const std::string& text, int slope);
  void FillFilters(int minor, std::vector<EqFilterHandle>* list) const;
  void FillEdges(int minor, std::vector<EqFilterHandle>* list) const;

  jbl::Image m_current;
  jbl::Image m_scratch;
  jbl::Image m_reference;
  // The program last read from the unit.
  jbl::Image m_unitImage;
  plugin::DeviceLink m_link;
  plugin::MidiBlock m_requestBlock;
  plugin::MidiBlock m_programBlock;

  uint8_t m_channel = 0;
  uint8_t m_type = 255;
  uint8_t m_hardwareVersion = 0;
  bool m_linked = true;
  plugin::RequestCycle m_cycle{kLostPolls};
  bool m_toss = false;
  bool m_syncRead = false;
  bool m_configureFromPanel = false;
  bool m_lockAfterStore = true;
  int m_lastProgram = 1;
  int m_nameRequest = 0;
  std::string m_panelTitle{jbl::kBuild.names.shortName};

  std::vector<EqFilterHandle> m_filterList, m_linkedFilterList, m_edgeList, m_linkedEdgeList;
  EqFilterHandle m_oneEdge = -1;

  jbl::CSystemControlDlg* m_systemControl = nullptr;
  // The bar has no device list of its own to check: FillPanel refills it (also when it went stale).
  plugin::PanelSlot<jbl::CEqPanelDlg, jbl::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_JBL_PANEL, .window = static_cast<UINT>(jbl::kBuild.windowTemplate), .activeOnly = false}};
};
