// The device object of a DMS 1 processor and of the processors of its
// builds: the connection (configuration string, serial or host MIDI, pacing,
// time-outs, identification and device loss), the program model with its
// reference copy, the BSS system-exclusive conversation, memories and EQ
// program files.
#pragma once

#include <device_link.h>
#include <dialog_device.h>
#include <connected_device.h>
#include <eq_panel_slots.h>
#include <modeless_window.h>
#include <panel_device.h>
#include <system_control_device.h>
#include <midi_block.h>

#include <string>
#include <vector>

#include "build_identity.h"
#include "program_image.h"

class CSystemControlDlg;
class CTabbedControlDlg;

class CMyeq : public plugin::ConnectedDevice,
              public plugin::DialogDevice,
              public plugin::PanelDevice,
              public plugin::SystemControlDevice {
public:
  static constexpr int kMemories = 60;
  static constexpr DWORD kGapMs = 100;
  static constexpr int kResponseTimeoutMs = 2000;
  static constexpr int kMissedAnswersLost = 3;
  static constexpr const char* kLineSettings = "19200,n,8,1";
  static constexpr const char* kDefaultConfig = "MIDI 1, Mono";
  static constexpr int kRingBuffers = 10;

  CMyeq();
  ~CMyeq() override;

  // IEqDevice slots that differ from the common answers.
  STDMETHOD(GetFilters)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(GetLinkedFilters)(EqFilterHandle** handles, DWORD* count) override;
  PLUGIN_EDGE_SLOTS;
  STDMETHOD(GetLinkedEdges)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(AddFilter)(float frequency, float gain, float bandwidth) override;
  STDMETHOD(FlattenAll)() override;
  STDMETHOD(SendFilter)(LONG handle) override;
  PLUGIN_FILTER_VALUE_SLOTS;
  STDMETHOD(IsDetected)() override;
  PLUGIN_LINK_SLOTS;
  PLUGIN_ABOUT_AND_CONFIGURE_SLOTS;
  PLUGIN_SYSTEM_CONTROL_SLOTS;

  // IEqCrossover.
  STDMETHOD(GetLinkedUpperEdge)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(GetLinkedLowerEdge)(EqFilterHandle** handles, DWORD* count) override;

  // IEqDevice2.
  STDMETHOD(GetFilterType)(DWORD* typeCode, LONG handle) override;

  // The conversation.
  void SendIdRequest() override;
  int SendProgramRequest(int program);
  int SendProgramDump(int program);
  int SendParam(int number, uint8_t channelCode, uint32_t value);
  int SendConfiguration();
  void TakeMessage(const uint8_t* message, size_t length);

  // Memories 1 to 60 of the processor.
  int ProgramChange(int memory);
  int StoreToMemory(int memory);
  int ReadMemory(int memory);
  std::string GetReadProgramName() const;

  // EQ program files: 1 on success; failures are shown through the host.
  int StoreToFile(const std::string& path, const std::string& comment) override;
  int RecallFromFile(const std::string& path) override;

  // The program memory dialogs, modal, with the host's busy flag set.
  void RunRecallDialog() override;
  void RunStoreDialog() override;
  // The crossover warning of the builds that show one on Open, until told not to.
  void ShowCrossoverWarning();

  // What the shared dialogs ask of the device.
  const plugin::DeviceIdentity& Names() const override { return m_identity; }
  const char* LogoName() const override { return dms::kBuild.logoName; }
  IEqHost* DialogHost() const override { return m_host; }
  IEqHost2* DialogHost2() const override { return m_host2; }
  HWND MainWindow() const override { return m_mainWindow; }
  int Tell(const std::string& text, UINT flags) override { return ShowMessage(text, flags); }
  const char* ConfigurationNameOf(int configuration) const override;
  const plugin::ConfigForm& ConfigurationForm() const override;
  const char* DefaultChannelName(int channel) const override;
  bool DefaultChannelShown(int channel) const override;
  std::string DeviceNamePrefix() const override;
  std::vector<const char*> ConfigurationChoices() const override;
  int ConfigurationOfChoice(int choice) const override;
  int ChoiceOfConfiguration(int configuration) const override;
  const char* OemLockedRefusal() const override;
  int ConfigurationIndex() const override { return m_model.Configuration(); }
  void SetConfigurationIndex(int configuration) override;
  int DetectedConfiguration() const override { return m_detectedConfiguration; }
  bool ConfigureFromPanel() const override { return m_configureFromPanel; }
  void ResetCurrentChannel() override;
  void OpenSystemControlWindow() override { OpenSystemControl(); }
  int LastMemory() const override { return m_lastMemory; }
  void SetLastMemory(int memory) override { m_lastMemory = memory; }
  bool ReadMemorySummary(int memory, plugin::MemorySummary* summary) override;
  bool RecallMemory(int memory) override;
  bool CurrentProgramOemLocked() const override;
  bool CurrentProgramLocked() const override;
  bool MapProgramName(const std::string& name, uint8_t codes[8]) const override;
  bool StoreMemory(int memory, const uint8_t codes[8]) override;
  bool HardwareDetected() const override { return Detected(); }
  int HardwareVersion() const override { return m_hardwareVersion; }

  // What the EQ panel asks of the device.
  IEqDevice& Slots() override { return *this; }
  IEqHost* PanelHost() const override { return m_host; }
  IEqHost2* PanelHost2() const override { return m_host2; }
  EqHostCookie PanelCookie() const override { return m_cookie; }
  HWND PanelMainWindow() const override { return m_mainWindow; }
  const char* PanelLogoName() const override { return dms::kBuild.logoName; }
  plugin::WindowPlace& EqWindowPlace() override { return m_mainPlace; }
  // The EQ window's caption: the open channel's name in the host's list.
  std::string PanelTitle() const override { return PanelTitleFor(m_minorDevice); }
  const std::vector<std::string>& ChannelNames() const override { return DeviceObject::ChannelNames(); }
  const std::string& CurrentChannelName() const override { return DeviceObject::CurrentChannelName(); }
  bool TakeChannelListChanged() override { return DeviceObject::TakeChannelListChanged(); }
  EqFilterHandle Selected() const override { return m_selected; }
  void SetSelected(EqFilterHandle handle) override { m_selected = handle; }
  bool IsLocked(int handle) const override { return m_model.IsLocked(handle, m_minorDevice); }
  const std::vector<const char*>& FilterTypeNames() const override;
  const std::vector<const char*>& EdgeShapeNames() const override;
  int TypeIndex(int handle) const override;
  void SetTypeIndex(int handle, int index) override;
  bool HasBandwidth(int handle) const override;
  int FilterOrdinal(int handle) const override { return m_model.FilterOrdinal(handle); }
  int FreeFilters() const override { return m_model.FreeFilters(m_minorDevice, nullptr); }
  plugin::PanelChannel CurrentPanelChannel() const override;
  const char* CurrentConfigurationName() const override { return ConfigurationNameOf(m_model.Configuration()); }
  bool MonoConfiguration() const override { return m_model.Configuration() == 0; }
  bool OutputGainLocked() const override { return m_model.OutputGainLocked(m_minorDevice); }
  float PanelOutputGain() const override { return GetOutputGain(); }
  void SetPanelOutputGain(float db) override { SetOutputGain(db); }
  void StepPanelOutputGain(bool up) override { StepOutputGain(up); }
  int MuteCount() const override { return L().outputs; }
  bool Muted(int output) const override;
  void ToggleMute(int output) override;
  bool StereoLinked() const override { return m_model.LinkOn(); }
  void ToggleStereoLink() override;
  void RefreshPanels() override { UpdatePanel(); }
  void NotifyPanelChange() override;
  void ConfigureFromPanel() override;

  // What the System Control dialog asks of the device.
  const char* ScShortName() const override { return m_identity.shortName; }
  IEqHost* ScHost() const override { return m_host; }
  IEqHost2* ScHost2() const override { return m_host2; }
  EqHostCookie ScCookie() const override { return m_cookie; }
  HWND ScMainWindow() const override { return m_mainWindow; }
  plugin::WindowPlace& ScPlace() override { return m_controlPlace; }
  void ScClosed() override { m_systemControl.Forget(); }
  plugin::SystemControlForm ScForm() const override;
  bool ScConfigurationTexts(int configuration, std::string* config, std::string* pairs) const override;
  int ScConfiguration() const override { return m_model.Configuration(); }
  bool ScLinked() const override { return m_model.LinkOn(); }
  void ScSetLinked(bool on) override;
  uint32_t ScInputDelay(int input) const override;
  bool ScInputDelayLocked(int input) const override;
  void ScSetInputDelay(int input, uint32_t samples) override;
  plugin::SystemOutput ScOutput(int output) const override;
  plugin::SystemOutputLocks ScOutputLocks(int output) const override;
  int ScPartner(int output) const override;
  void ScSetSource(int output, int source) override;
  void ScSetMute(int output, bool mute) override;
  void ScSetDelay(int output, uint32_t samples) override;
  void ScSetLimiter(int output, int limiter) override;
  void ScSetPolarity(int output, int polarity) override;
  void ScSetEdgeFreq(int output, bool high, int index) override;
  void ScStepEdgeFreq(int output, bool high, bool up) override;
  void ScSetEdgeShape(int output, bool high, int shape) override;
  void ScSetGain(int output, float db) override;
  void ScSetLimiterMode(int output, int mode) override;
  void ScSetPhase(int output, int index) override;
  float ScFreqOfIndex(int index) const override;
  int ScIndexOfFreq(float hz) const override;
  int ScEdgeOffLow() const override;
  int ScEdgeOffHigh() const override;
  float ScGainOfIndex(int index) const override;
  int ScIndexOfGain(float db) const override;
  const std::vector<const char*>& ScShapeNames() const override { return EdgeShapeNames(); }
  void ScHoldNotices(bool hold) override { m_notifyHost = !hold; }
  void ScNotifyHost() override { NotifyHost(0); }
  void ScConfigure() override { ConfigureFromPanel(); }
  CSystemControlDlg* SystemControl() const { return m_systemControl.Get(); }
  // The builds' tabbed System Control window, its tab kept with the settings.
  CTabbedControlDlg* TabbedControl() const { return m_tabbedControl.Get(); }
  void TabbedControlClosed() { m_tabbedControl.Forget(); }
  int MoreTab() const { return m_moreTab; }
  void SetMoreTab(int tab) { m_moreTab = tab; }


  // Output gain of the current output.
  int SetOutputGain(float db);
  int StepOutputGain(bool up);
  float GetOutputGain() const;

  // Configuration string parsing and writing.
  bool ParseConfig(const char* text);
  std::string WriteConfig() const;

  const dms::Program& Model() const { return m_model; }
  dms::Program& EditModel() { return m_model; }
  const dms::Program& Received() const { return m_received; }
  const std::string& LastFolder() const override { return m_lastFolder; }
  int MidiChannel() const { return m_midiChannel; }

  STDMETHOD(Close)() override;
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;

protected:
  PLUGIN_REQUEST_HOOKS;
  // Open while the host is there.
  bool Active() const override { return m_host != nullptr; }
  // No name until the unit is detected.
  std::string ProgramName(bool* changed) const override;
  void CopySnapshot() override { m_reference = m_model; }
  bool DiffersFromSnapshot() const override { return m_model.DiffersFrom(m_reference); }
  DWORD MaxMessageSize() const override { return 4096; }
  std::string PortDescription() const override { return WriteConfig(); }
  std::string DefaultPortDescription() const override { return kDefaultConfig; }
  void LoadValues(CConfig& config, const char* key) override;
  void SaveValues(CConfig& config, const char* key) override;
  BYTE FirstMinorDevice() const override { return static_cast<BYTE>(L().firstMinor); }
  BYTE LastMinorDevice() const override { return static_cast<BYTE>(L().LastMinor()); }
  void MinorDeviceChanged() override { SelectChannel(); }
  DWORD ModeState() const override { return m_programRead ? kEqModeProgramRead : 0; }
  HRESULT OpenDevice(const char* config, DWORD minorId) override;
  void ModeChanged() override;

private:
  friend struct CMyeqTestAccess;
  enum class Value { kFreq, kGain, kBandwidth };
  enum class Element { kFilter, kThisEdge, kOtherEdge, kNone };
  Element KindOf(int handle) const;

  // The user told that the unit does not answer a program stored or recalled on it; false.
  bool TellUnanswered(int memory, const char* action);
  bool Online() const { return (m_mode & kEqModeOnline) != 0; }
  bool Detected() const { return m_deviceType == dms::kBuild.deviceType; }
  bool AllocateBuffers();
  void FreeBuffers();
  void ReopenTransport();
  void WaitForGap();
  bool SendBlock(plugin::MidiBlock& block);
  // A request out: function is its kind, identification or program, which only its own answer settles.
  void MarkRequestSent(uint8_t function);
  void ClearRequest();
  void MarkParameterSent();
  void ResponseTimeout();
  void Poll();
  // An identification poll went unanswered; the third in a row loses the device.
  void MissAnswer();
  void TakeOverProgram();
  // Edits sent that the unit never read back before it was found lost go: the model is the program
  // last read from the unit again, in the configuration configured, and every window shows it.
  void BackToUnitProgram();
  // The windows show the model: the host's, the System Control windows.
  void ShowModel();
  void SelectChannel();
  void ConfigurationMismatch(int received);
  // System Control: an input record the window shows, the channel code of an output.
  bool ValidInput(int input) const;
  uint8_t OutputCode(int output) const;

  // Filters and edges of the current channel.
  bool IsEdgeOfThisChannel(int handle) const;
  bool IsLinkedEdge(int handle) const;
  static const dms::Layout& L() { return *dms::kBuild.layout; }
  int CurrentOutput() const { return L().OutputIndex(m_minorDevice); }
  int PartnerOutput() const { return L().OutputIndex(m_partner); }
  bool IsEdgeHandle(int handle) const;
  bool EdgeOn(int output, bool upper) const;
  float FreqOf(int index) const;
  int FieldOf(Value which) const;
  uint8_t* EdgeByte(int output, int handle, bool shape);
  const uint8_t* EdgeByte(int output, int handle, bool shape) const;
  int ChangeValue(LONG handle, Value which, int newIndex, bool exactZero);
  void SendElement(int handle, Value which, bool commit);
  void SendFilterParameter(int record, int number, int index);
  void SendType(int handle);
  void SendWithPartner(int handle, int number, int offset, bool shape);
  void Commit();
  void FillFilterList(int minorDevice, std::vector<EqFilterHandle>* list) const;

  dms::Program m_model;
  dms::Program m_received;
  dms::Program m_reference;
  // The program last read from the unit.
  dms::Program m_unitProgram;
  plugin::DeviceLink m_link;
  plugin::MidiBlock m_requestBlock;
  plugin::MidiBlock m_programBlock;
  plugin::MidiBlock m_ring[kRingBuffers];
  int m_ringIndex = 0;

  uint8_t m_midiChannel = 0;
  bool m_serial = false;
  int m_comPort = 1;
  uint8_t m_deviceType = 255;
  uint8_t m_hardwareVersion = 0;
  bool m_programRead = false;
  int m_expectedProgram = -1;
  int m_responseTimer = 0;
  int m_pollTimer = 0;
  int m_missedAnswers = 0;
  bool m_requestPending = false;
  uint8_t m_pendingRequest = 0;  // the function of the request out
  bool m_discardNext = false;
  bool m_awaitingAnswer = false;
  int m_referenceOnNext = 0;
  int m_selectAfterAdd = 255;
  DWORD m_lastSend = 0;
  bool m_inTimer = false;
  int m_lastMemory = 1;
  bool m_configureFromPanel = false;
  int m_detectedConfiguration = kNoDetectedConfiguration;
  bool m_inMismatch = false;
  bool m_notifyHost = true;  // cleared while System Control sends a batch
  plugin::EqPanelSlots m_panel;
  plugin::ModelessWindow<CSystemControlDlg> m_systemControl;  // deletes itself when its window goes
  plugin::ModelessWindow<CTabbedControlDlg> m_tabbedControl;  // the same, for the builds with tabbed pages

  // Channel state.
  int m_partner = -1;
  EqFilterHandle m_edges[2] = {-1, -1};        // lower, upper of this channel
  EqFilterHandle m_linkedEdges[2] = {-1, -1};  // of the partner output
  // Each list the host gets stays valid until the next call of the same slot.
  std::vector<EqFilterHandle> m_filterList;
  std::vector<EqFilterHandle> m_linkedFilterList;
  std::vector<EqFilterHandle> m_edgeList;
  std::vector<EqFilterHandle> m_linkedEdgeList;
  EqFilterHandle m_edgeOne = -1;                // GetUpperEdge / GetLowerEdge
  EqFilterHandle m_linkedEdgeOne = -1;

  // Settings.
  int m_noVersionWarning = 0;
  int m_moreTab = 0;  // the tabbed System Control window's page, 0 to 3
  int m_noCrossoverWarning = 0;
};
