// The device object of the two-channel graphic equalizer: the unit's
// 102-byte settings image with its snapshot, one channel shown at a time
// (the other linked to it or not), the conversation through the host's MIDI
// ports (select and full dump, polling and loss, parameter writes, memories)
// and EQ program files.
#pragma once

#include <device_link.h>
#include <device_object.h>
#include <dialog_device.h>
#include <midi_block.h>
#include <panel_slot.h>
#include <panel_commands.h>
#include <program_dialog.h>
#include <request_cycle.h>
#include <window_place.h>

#include <string>
#include <vector>

#include "dialog_templates.h"
#include "kt_image.h"
#include "kt_panel.h"

// Host and user interface meet in this object: the host calls the IEqDevice slots, while panels
// and dialogs reach it through PanelOwner, DialogDevice and ProgramDialogOwner. They share m_image
// for the settings, m_minorDevice for the channel shown and m_selected for the filter, so a change
// made through one interface is what the others read next.
class CMyeq : public plugin::DeviceObject,
              public plugin::DialogDevice,
              public midieq::ProgramDialogOwner,
              public midieq::PanelOwner {
public:
  // Sets the length of m_blocks, and with it the range of m_nextBlock.
  static constexpr int kSendBuffers = 10;
  static const plugin::DeviceIdentity kIdentity;

  CMyeq();
  ~CMyeq() override;

  // IEqDevice.
  STDMETHOD(RequestId)() override;
  STDMETHOD(CancelRequests)() override;
  STDMETHOD(Close)() override;
  STDMETHOD(About)() override;
  STDMETHOD(GetFilters)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(GetLinkedFilters)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(GetEdges)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(FlattenFilter)(LONG handle) override;
  STDMETHOD(FlattenAll)() override;
  STDMETHOD(SendFilter)(LONG handle) override;
  STDMETHOD(GetFreq)(float* frequency, LONG handle) override;
  STDMETHOD(GetGain)(float* gain, LONG handle) override;
  STDMETHOD(GetBandwidth)(float* bandwidth, LONG handle) override;
  STDMETHOD(SetFreq)(LONG handle, float frequency) override;
  STDMETHOD(SetGain)(LONG handle, float gain) override;
  STDMETHOD(StepFreq)(LONG handle, LONG up) override;
  STDMETHOD(StepGain)(LONG handle, LONG up) override;
  STDMETHOD(IsProgramPending)() override;
  // -1 is a negative HRESULT, so FAILED() is true for it and SUCCEEDED() is not.
  STDMETHOD(IsDetected)() override { return m_detected ? S_OK : -1; }
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;
  STDMETHOD(RequestProgram)() override;
  STDMETHOD(Connect)(const char* config) override;
  STDMETHOD(Configure)(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                       EqDeviceHandle device, HWND parent) override;
  STDMETHOD(SetMinorDevice)(BYTE id) override;
  // The system control slots below answer -1 without doing anything; this device offers no such
  // window.
  STDMETHOD(OpenSystemControl)() override { return -1; }
  STDMETHOD(CloseSystemControl)() override { return -1; }
  STDMETHOD(IsSystemControlOpen)() override { return -1; }
  STDMETHOD(Reserved57)() override { return -1; }

  // IEqCrossover: the current channel's edges.
  STDMETHOD(GetUpperEdge)(EqFilterHandle** handles, DWORD* count) override;
  STDMETHOD(GetLowerEdge)(EqFilterHandle** handles, DWORD* count) override;
  // IEqDevice2.
  STDMETHOD(GetFilterType)(DWORD* type, LONG handle) override;

  // The model.
  const kt::Image& Image() const { return m_image; }
  // The channel is the base class's minor device number, 0 or 1 as LastMinorDevice and
  // DefaultChannelShown have it.
  int Current() const { return m_minorDevice; }
  int Address() const { return m_address; }
  // Read from the settings image each time, so there is no separate flag to keep in step when the
  // image is replaced.
  bool Linked() const { return kt::Linked(m_image); }
  const std::string& CurrentProgramName() const { return m_programName; }
  // Bits of the status byte of the current channel (the other's follow while linked) and the link.
  void SetQ360(bool on);
  void ToggleMoreEq();
  void ToggleLink();
  void ToggleBypass();
  void SetOutputGain(float db);
  void StepOutputGain(bool up);

  // The conversation: 1 sent, 0 refused or not possible.
  int SendIdRequest();
  int SendFaders(bool both);
  int SendHipass(bool both);
  int SendLopass(bool both);
  int SendNotch(int which, bool both);
  int SendGain(bool both);
  int SendStatus(bool both);
  int SendAll();
  int SendBypass();
  int RecallUnitMemory(int memory);
  int StoreUnitMemory(int memory);

  // EQ program files by path (1 done; refusals are shown) and through the file dialogs.
  int StoreToFile(const std::string& path, const std::string& comment, int kind);
  int RecallFromFile(const std::string& path, int target);
  // The shorter overloads exist for callers that know only a path; they pass a fixed 3 as kind or
  // target.
  int StoreToFile(const std::string& path, const std::string& comment) override { return StoreToFile(path, comment, 3); }
  int RecallFromFile(const std::string& path) override { return RecallFromFile(path, 3); }
  int StoreToDisk(int kind);
  int RecallFromDisk(int target);

  // The panel.
  void FillPanel(HWND window) override;
  std::string PanelTitle() const override { return m_panelTitle; }
  // Gives panel code that holds only a PanelOwner a way to the IEqDevice slots.
  IEqDevice& Device() override { return *this; }
  EqFilterHandle Selected() const override { return m_selected; }
  // Stores the handle and nothing more. The caller has to tell the host and refresh the panels
  // itself, through ReportStatus and RefreshPanels.
  void Select(EqFilterHandle handle) override { m_selected = handle; }
  void ReportStatus(DWORD changed) override { NotifyHost(changed); }
  void RefreshPanels() override { UpdatePanel(); }
  EqHostCookie Cookie() const override { return m_cookie; }
  plugin::WindowPlace& EqWindowPlace() { return m_mainPlace; }
  HWND HostWindow() const { return m_mainWindow; }
  kt::CEqWindowDlg& EqWindow() { return m_panels.EqWindow(); }
  void DoRecallDialog() override;
  void DoStoreDialog() override;

  // The program dialogs.
  int LastProgram() const override { return m_lastMemory; }
  void SetLastProgram(int memory) override { m_lastMemory = memory; }
  void ProgramOnUnit(int memory) override;
  void ProgramInFile(int argument) override;

  // What the shared dialogs ask of the device.
  const plugin::DeviceIdentity& Names() const override { return m_identity; }
  const char* LogoName() const override { return "KTLOGO"; }
  IEqHost* DialogHost() const override { return m_host; }
  IEqHost2* DialogHost2() const override { return m_host2; }
  HWND MainWindow() const override { return m_mainWindow; }
  int Tell(const std::string& text, UINT flags) override { return ShowMessage(text, flags); }
  // The configuration queries from here on have fixed answers: the name is empty for every index,
  // the index is 0, and setting one is ignored.
  const char* ConfigurationNameOf(int) const override { return ""; }
  int ConfigurationIndex() const override { return 0; }
  void SetConfigurationIndex(int) override {}
  int DetectedConfiguration() const override { return kNoDetectedConfiguration; }
  bool ConfigureFromPanel() const override { return false; }
  void ResetCurrentChannel() override {}
  void OpenSystemControlWindow() override {}
  const plugin::ConfigForm& ConfigurationForm() const override;
  const char* DefaultChannelName(int channel) const override;
  // Channels are numbered from 0, so 0 and 1 are shown and any other number is not.
  bool DefaultChannelShown(int channel) const override { return channel == 0 || channel == 1; }
  std::string DeviceNamePrefix() const override { return "kt"; }
  int LastMemory() const override { return m_lastMemory; }
  void SetLastMemory(int memory) override { m_lastMemory = memory; }
  // The shared memory dialogs are not used: memories are recalled and stored by number only.
  bool ReadMemorySummary(int, plugin::MemorySummary*) override { return false; }
  // RecallUnitMemory returns 1 for sent and 0 for refused. True therefore means that the request
  // went out, not that the unit has carried it out.
  bool RecallMemory(int memory) override { return RecallUnitMemory(memory) == 1; }
  bool CurrentProgramOemLocked() const override { return false; }
  bool CurrentProgramLocked() const override { return false; }
  bool MapProgramName(const std::string&, uint8_t*) const override { return false; }
  // The second argument is ignored; only the memory number reaches StoreUnitMemory.
  bool StoreMemory(int memory, const uint8_t*) override { return StoreUnitMemory(memory) == 1; }
  const std::string& LastFolder() const override { return m_lastFolder; }
  bool HardwareDetected() const override { return m_detected; }
  int HardwareVersion() const override { return 0; }

protected:
  // Follows m_programPending alone, so code that changes this flag also changes the state reported
  // here.
  DWORD ModeState() const override { return m_programPending ? 0 : 4; }
  void ModeChanged() override;
  void PanelChanged() override { UpdatePanel(); }
  // to_string promotes the uint8_t to int, so address 1 gives "Addr 1" and not a control
  // character.
  std::string PortDescription() const override { return "Addr " + std::to_string(m_address); }
  // Must agree with the initial value of m_address, which is 1.
  std::string DefaultPortDescription() const override { return "Addr 1"; }
  std::string ProgramName(bool* changed) const override;
  // The highest channel number, not a count: 1 stands for the two channels 0 and 1.
  BYTE LastMinorDevice() const override { return 1; }
  HRESULT OpenDevice(const char* config, DWORD minorId) override;
  void LoadValues(CConfig& config, const char* key) override;
  void SaveValues(CConfig& config, const char* key) override;

private:
  bool ParsePort(const char* config);
  // Both conditions are needed: the unit has been detected and m_local is not set.
  bool Writable() const { return m_detected && !m_local; }
  bool Send(const std::vector<uint8_t>& message);
  int SendParameter(int parameter, int value);
  int SendCopyInhibit();
  int Renumber();
  int SelectSlave();
  HRESULT HandleList(std::vector<int16_t> handles, std::vector<EqFilterHandle>* buffer, EqFilterHandle** out,
                     DWORD* count);
  // Sets an index of the handle's filter (its byte), carried to the other channel while linked as told.
  HRESULT SendHandle(int handle);
  void MarkProgramPending();
  void UpdateModified(bool force = false);
  void TakeSnapshot();
  void Timeout();
  void PollDevice();
  void TakeDump(const uint8_t* message, size_t size);
  // The other channel's byte while linked follows by the same number of dB (value of index).
  void FollowGain(int byte, int oldIndex, float (*valueOf)(int), int (*toIndex)(float));

  // Holds both channels' settings and the link state; Image() hands it out as a const reference,
  // so outside code reads it but changes it only through this class's methods.
  kt::Image m_image;
  // As large as the settings it is compared with; if kSettingsSize changes, both follow.
  uint8_t m_snapshot[kt::kSettingsSize] = {};
  // Starts true because the zeroed m_snapshot above does not yet describe any settings of the
  // unit.
  bool m_snapshotNeeded = true;
  // Starts true, so ModeState reports 0 until the flag is cleared.
  bool m_programPending = true;
  bool m_detected = false;
  std::string m_programName = "<No Program>";
  std::string m_panelTitle;
  midieq::RequestCycle m_cycle;
  plugin::DeviceLink m_link;
  plugin::MidiBlock m_blocks[kSendBuffers];
  // Indexes m_blocks and has to stay within 0 to kSendBuffers - 1, that is 0 to 9.
  int m_nextBlock = 0;
  uint8_t m_address = 1;
  int m_lastMemory = 1;
  bool m_storing = false;  // the Store dialog runs

  // Members rather than locals, so that handle arrays passed out by pointer can outlive the call
  // that filled them. Separate vectors keep one list from overwriting another.
  std::vector<EqFilterHandle> m_filterList, m_linkedList, m_edgeList, m_oneEdge;
  std::string m_lastFolder;
  plugin::WindowPlace m_mainPlace;
  // Receives *this while the object is still being constructed. As the last member it is built
  // after the image, the link and the window place, and destroyed before them, so keep it last
  // when adding members.
  plugin::PanelSlot<kt::CEqPanelDlg, kt::CEqWindowDlg> m_panels{
      *this, {.bar = IDD_KT_PANEL, .window = IDD_KT_WINDOW, .deviceList = IDC_KT_DEVICE, .activeOnly = false}};
};
