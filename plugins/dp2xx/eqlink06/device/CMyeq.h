// The device object of the DP2xx loudspeaker processors: the unit reached
// over RS-232, RS-485 or the host's MIDI ports, read whole at every connect,
// after each change and every 10 s (which is also how it is found, typed
// and, after three reads in a row unanswered, 2 s apart, lost), the model of its eight
// channels with their filters and crossover edges behind the host's filter
// slots, the unit's memories and configurations, and EQ program files.
#pragma once

#include <connected_device.h>
#include <dialog_device.h>
#include <midi_block.h>
#include <midi_comm.h>
#include <panel_slot.h>
#include <program_file.h>
#include <recall_read_back.h>
#include <window_place.h>

#include <string>
#include <vector>

#include "CSendReceive.h"
#include "dp2xx_dialog_ids.h"
#include "dp2xx_panel.h"

namespace dp2xx {
extern const plugin::DeviceIdentity kIdentity;
extern const CLSID kClassId;
class SystemControl;
}  // namespace dp2xx

class CMyeq : public plugin::ConnectedDevice, public plugin::DialogDevice, public Dp2xxExchangeOwner {
public:
  static constexpr int kPollMs = 10000;
  static constexpr int kRereadMs = 250;
  // Reads in a row that go unanswered before the unit counts as lost, and the wait before the next
  // try after one went unanswered: a stopped unit is shown lost about as soon as on the other devices.
  static constexpr int kLostReads = 3;
  static constexpr int kRetryMs = 2000;
  static constexpr int kMidiBufferSize = 256;
  // Configurations are numbered 1 to kConfigNumbers.
  static constexpr int kConfigNumbers = 254;

  CMyeq();
  ~CMyeq() override;

  // IEqDevice.
  PLUGIN_FILTER_AND_EDGE_SLOTS;
  STDMETHOD(IsDetected)() override { return m_programValid ? S_OK : -1; }
  PLUGIN_LINK_SLOTS;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;
  STDMETHOD(OpenSystemControl)() override;
  STDMETHOD(CloseSystemControl)() override;
  STDMETHOD(IsSystemControlOpen)() override;

  // IEqDevice2.
  STDMETHOD(GetFilterType)(DWORD* type, LONG handle) override;

  // The port description: "COM %d, ID %d, TYPE %s" and its RS-485 and MIDI forms; 1 when it parsed.
  int ParsePort(const char* text);
  int PortMode() const override { return m_portMode; }
  int PortNumber() const { return m_port; }
  int UnitId() const { return m_unitId; }
  int ConfiguredType() const { return m_unitType; }

  // The read cycle: 1 when the unit was read whole. The identity request and a program request read it.
  int DoRequestProgram();
  void SendIdRequest() override;
  void NotifyHostOf(DWORD flag) { NotifyHostIfEnabled(flag); }
  void SetStatusReporting(bool on) { SetNotifyEnabled(on); }

  // The model.
  const dp2xx::UnitInfo& Unit() const { return m_unit; }
  int UnitType() const { return m_unit.type ? m_unit.type : m_unitType; }
  int CodeFormat() const { return m_unit.codeFormat; }
  int CurrentChannel() const { return m_minorDevice; }
  void SetCurrentChannel(int channel) { m_minorDevice = static_cast<BYTE>(channel); }
  dp2xx::ChannelRecord& Channel(int channel) { return m_model.channel[channel]; }
  dp2xx::ChannelRecord& Current() { return m_model.channel[m_minorDevice]; }
  dp2xx::FilterRecord& Filter(int channel, int index) { return m_model.filters[channel].filter[index]; }
  const dp2xx::Program& Model() const { return m_model; }
  EqFilterHandle Selected() const { return m_selected; }
  void Select(EqFilterHandle handle) { m_selected = handle; }
  bool IsValidFilter(int handle) const { return handle >= 0 && handle < m_model.channel[m_minorDevice].filterCount; }
  int IsFilterLocked(int handle);
  int SetFreqIndex(int handle, int index);
  void RereadSoon() { m_rereadMs = kRereadMs; }
  int RereadCountdown() const { return m_rereadMs; }
  void DistributeFilters();

  // Channel controls of the panels and System Control pages.
  float GetOutputGain();
  int SetOutputGain(float db);
  int StepOutputGain(bool up);
  int SendGain();
  int SendDelay();
  int SendMute();
  int SendPhase();
  int SendChannel(int channel);
  // Whether sends go to the unit: it was found and has not been lost since, or it answered its last
  // hello (a read not yet whole). Else an edit is kept in the model only, as the user's.
  bool UnitAnswers() const { return m_programValid || m_helloAnswered; }

  // Memories and configurations.
  int MemoryCount(bool input) const { return input ? m_unit.inputMemories : m_unit.outputMemories; }
  int ReadMemoryName(int number, bool input);
  int StoreMemory(int number, bool input);
  int RecallMemoryNumber(int number, bool input);
  dp2xx::MemoryRecord& Memory() { return m_memory; }
  int ConfigurationCount() const { return m_configCount; }
  int CurrentConfiguration() const { return m_configuration; }
  void SetCurrentConfiguration(int configuration) { m_configuration = configuration; }
  const char* ConfigName(int number) const;
  CSendReceive& Protocol() { return m_protocol; }
  bool ConfigureFromUnit() const { return m_configureFromUnit; }
  void SetConfigureFromUnit(bool on) { m_configureFromUnit = on; }
  EqHostCookie Cookie() const { return m_cookie; }
  IEqHost* Host() const { return m_host; }

  // EQ program files.
  int StoreToDiskFlags();
  int RecallFromDisk(bool inputs, bool outputs);
  int StoreProgramFile(const std::string& path, const std::string& comment);
  int RecallProgramFile(const std::string& path, bool inputs, bool outputs);
  const std::string& ProgramTitle() const { return m_programName; }

  // Panels.
  void FillPanel(HWND window) override;
  std::string FilterLabel(int handle);
  plugin::WindowPlace& MainPlace() { return m_mainPlace; }
  dp2xx::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }
  HWND HostBar() const { return m_hostBar; }
  int PanelListKind() const { return m_listKind; }
  int DoStoreDialog();
  int DoRecallDialog();
  void RefreshSystemControl();
  void SystemControlGone(dp2xx::SystemControl* page);
  bool MemoryLocked() const { return m_memoryLocked; }
  STDMETHOD(PreTranslateMessage)(MSG* message) override;

  // What the shared dialogs ask of the device.
  PLUGIN_DIALOG_DEVICE_ANSWERS;
  const char* LogoName() const override { return "EQLINK06LOGO"; }
  const char* ConfigurationNameOf(int) const override { return ""; }
  int ConfigurationIndex() const override { return m_configuration; }
  void SetConfigurationIndex(int configuration) override { m_configuration = configuration; }
  int DetectedConfiguration() const override { return kNoDetectedConfiguration; }
  bool ConfigureFromPanel() const override { return m_configureFromUnit; }
  void ResetCurrentChannel() override {}
  void OpenSystemControlWindow() override { OpenSystemControl(); }
  int LastMemory() const override { return m_memory.number; }
  void SetLastMemory(int memory) override { m_memory.number = memory; }
  bool ReadMemorySummary(int, plugin::MemorySummary*) override { return false; }
  bool RecallMemory(int) override { return false; }
  bool CurrentProgramOemLocked() const override { return false; }
  bool CurrentProgramLocked() const override { return false; }
  bool MapProgramName(const std::string&, uint8_t[8]) const override { return false; }
  bool StoreMemory(int, const uint8_t[8]) override { return false; }
  int StoreToFile(const std::string& path, const std::string& comment) override {
    return StoreProgramFile(path, comment);
  }
  int RecallFromFile(const std::string& path) override { return RecallProgramFile(path, true, true); }
  const std::string& LastFolder() const override { return m_lastFolder; }
  int StoreToDisk() override;
  int RecallFromDisk() override;
  plugin::EqpDialogStyle FileDialogStyle() const override;
  bool HardwareDetected() const override { return m_programValid; }
  int HardwareVersion() const override { return 0; }
  std::string DetectedUnitName() const override { return m_unit.name; }

  // Dp2xxExchangeOwner.
  double CounterFrequency() const override { return m_counterFrequency; }
  plugin::MidiBlock& MidiBuffer() override { return m_midiBuffer; }
  HRESULT SendToHost(MIDIHDR* header) override;
  void SetResponsePending(bool pending) override { m_responsePending = pending; }
  void ChangeSent() override { m_recallRead.Edited(); }
  bool ResponsePending() const { return m_responsePending; }
  // A system-exclusive message from the host: stored when a reply is awaited.
  int ProcessMessage(const uint8_t* bytes, size_t size) override;

protected:
  std::string PortDescription() const override;
  std::string DefaultPortDescription() const override { return "COM 1, ID 1, TYPE DP226"; }
  BYTE LastMinorDevice() const override { return dp2xx::kChannels - 1; }
  DWORD ModeState() const override { return m_programPending ? 0 : 4; }
  void ModeChanged() override;
  HRESULT OpenDevice(const char* config, DWORD minorId) override;
  void StopRequests() override;
  void ReadUnitProgram() override { DoRequestProgram(); }
  void CloseLink() override;
  // The current channel's model back to "not read", the unit's name forgotten.
  void ResetModel() override;
  void CopySnapshot() override { m_snapshot = m_model; }
  bool DiffersFromSnapshot() const override { return !(m_model == m_snapshot); }
  std::string PanelTitle() const override { return m_title; }

private:
  void ReadConfigurations();
  bool CheckUnitType();
  void CheckMinorDevices();
  int ReadAllFilters();
  // A read the unit did not answer: the last one allowed loses the unit (not detected, program to be
  // read again), which the host is told. Returns 0, the failed read's result.
  int ReadUnanswered();
  void PutChannel() { m_protocol.State().channel = Current(); }
  int SendChannelPart(int32_t has, int (CSendReceive::*send)(int));
  // The fields of channel a send carried: kept as the unit's when it acknowledged them; else, for a unit
  // found, put back to what it holds, so that no edit it did not take is shown (a unit not found keeps
  // the edit in the model). Returns acknowledged.
  template <class... Field>
  int SettleChannel(int channel, int acknowledged, Field dp2xx::ChannelRecord::*... fields) {
    dp2xx::ChannelRecord& edited = m_model.channel[channel];
    dp2xx::ChannelRecord& unit = m_unitProgram.channel[channel];
    if (acknowledged) ((unit.*fields = edited.*fields), ...);
    else if (m_programValid) ((edited.*fields = unit.*fields), ...);
    return acknowledged;
  }
  // A memory could not be stored or recalled: the user is told, nothing is named.
  void TellMemoryRefused(const char* what, int number);
  int SendFilterOf(int channel, int index);
  HRESULT Handles(const std::vector<EqFilterHandle>& list, EqFilterHandle** handles, DWORD* count);
  std::vector<EqFilterHandle> EdgeList(bool lower, bool upper);
  bool HasEdge(bool low);

  dp2xx::Program m_model;
  dp2xx::Program m_snapshot;
  // What the unit holds as far as the plug-in knows: the last read and the edits it acknowledged since.
  dp2xx::Program m_unitProgram;
  dp2xx::UnitInfo m_unit;
  dp2xx::MemoryRecord m_memory;
  bool m_memoryLocked = false;

  int m_portMode = dp2xx::kMidi;
  int m_port = 0;
  int m_unitId = 1;
  int m_unitType = dp2xx::kTypeDP226;
  CMIDIComm m_serial;
  CSendReceive m_protocol;
  plugin::MidiBlock m_midiBuffer;
  double m_counterFrequency = 1000.0;

  bool m_programValid = false;
  // The unit answered the last hello of a read.
  bool m_helloAnswered = false;
  // A recalled memory counts as stored once the program read after the unit took the recall has come back.
  plugin::RecallReadBack m_recallRead;
  bool m_responsePending = false;
  bool m_configureFromUnit = false;
  bool m_configuring = false;
  int m_rereadMs = 0;
  int m_unansweredReads = 0;

  int m_configCount = 0;
  int m_configuration = -1;
  // Row n holds the name of configuration n (row 0 unused).
  char m_configNames[kConfigNumbers + 1][33] = {};

  std::string m_title = "DP2xx";
  int m_listKind = 0;
  std::vector<EqFilterHandle> m_filterList, m_edgeList;
  std::vector<MinorDevice> m_configuredList;

  dp2xx::SystemControl* m_systemControl = nullptr;
  plugin::PanelSlot<dp2xx::CEqPanelDlg, dp2xx::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_DP2XX_PANEL, .window = IDD_DP2XX_WINDOW, .deviceList = IDC_DP2XX_DEVICE, .activeOnly = true}};
};
