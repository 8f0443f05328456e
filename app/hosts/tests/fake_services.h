// The program around the hosts, for tests: a settings store on a temporary
// registry, a temporary program folder, and a record of what the hosts asked.
#pragma once

#include "DeviceBarButton.h"
#include "host_services.h"
#include <katesting/process_registry.h>

#include <CConfig.h>
#include <afx/ModuleState.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

// Answers each call a host makes from public fields that a test sets beforehand, or leaves a trace
// in fields that the test inspects afterwards. Menus and bar updates are only counted or noted, so
// no window is needed, and calls with an empty body leave no trace. The constructor must have
// prepared the folder and the settings before a host is initialised, because discovery reads
// description files written below that folder and loading reads keys through the same config
// object.
class FakeServices : public CHostServices {
public:
  FakeServices() {
    // mkdtemp replaces the six X characters in place, so the template has to be a writable array
    // and not a string literal.
    char folder[] = "/tmp/ka-hosts-test-XXXXXX";
    m_folder = mkdtemp(folder);
    // Callers append relative names directly, so the folder has to end in a separator.
    m_folder += "/";
    config.Init("DuriRova\\Test", "Software\\KaHostTest");
    // Removes the parent of the settings path used above, so that keys stored by an earlier test
    // are not loaded by this one.
    config.RemoveSubKey(nullptr, "DuriRova");
  }

  // Writes a file below the program folder (folders made as needed; '/' separators).
  void WriteFile(const std::string& relative, const std::string& text) {
    std::string path = m_folder;
    // Creates one folder per slash, outermost first: "Wizards/Group/b.twz" makes "Wizards", then
    // "Wizards/Group". The result of mkdir is ignored because a folder left by an earlier call is
    // no error here.
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1))
      mkdir((m_folder + relative.substr(0, slash)).c_str(), 0755);
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // host looks for it. A file of the same name is overwritten.
    std::ofstream(path + relative) << text;
  }

  CConfig& Config() override { return config; }
  const char* ProgramFolder() override { return m_folder.c_str(); }
  const char* ProductKey() override { return "Software\\KaHostTest"; }
  CString ConfigPath() override { return "DuriRova\\Test"; }
  void RegisterLibrary(const char* path) override { registered.push_back(path); }
  // The text is recorded first, then whileShown runs, and only then is the answer chosen, so the
  // callback can still change the answers.
  int HostMessageBox(const char* text, UINT) override {
    messages.push_back(text);
    messageResources.push_back(AfxGetResourceHandle());
    if (whileShown) whileShown();
    // With no answer queued the box counts as confirmed; otherwise answers are used up from the
    // front, one per box.
    if (answers.empty()) return IDOK;
    int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void ReportUnreadableFile(const char* path) override { unreadable.push_back(path); }
  int GetBusy() override { return busy; }
  void SetBusy(int value) override { busy = value; }
  HWND MainWindow() override { return mainWindow; }
  void PumpMainWindow(UINT, UINT) override {}
  CKaAppMembers* Application() override { return nullptr; }
  CString StoredDeviceName() override { return storedDevice; }
  CString StoredChannelName() override { return storedChannel; }
  void SetStoredNames(const char* device, const char* channel) override {
    storedDevice = device;
    storedChannel = channel;
  }
  BOOL GetMidiDeviceIds(UINT* in, UINT* out) override {
    // A negative port means no MIDI, and both outputs are left untouched; port 0 is valid.
    if (midiPort < 0) return FALSE;
    *in = *out = static_cast<UINT>(midiPort);
    return TRUE;
  }
  BOOL IsEqMode() override { return eqMode; }
  int GetEqCurveMode() override { return eqCurveMode; }
  void SetEqCurveMode(int mode) override { eqCurveMode = mode; }
  void SetSelectedFilter(WORD) override {}
  BOOL ReceivesProgramChange() override { return receivePc; }
  // Channels count from 0, so this matches the low four bits of status byte 0xCC but not 0xCB.
  int ProgramChangeChannel() override { return 12; }
  void RecallPreset(int index) override {
    // Recorded before the callback, which therefore already finds the index in the list.
    recalled.push_back(index);
    if (onRecall) onRecall(index);
  }
  void RenameDeviceInPresets(const char* oldDevice, const char* newDevice, const char* oldChannel,
                             const char* newChannel) override {
    // Device and channel must both match, so an equally named channel of another device keeps its
    // name.
    for (Preset& preset : presets)
      if (preset.device == oldDevice && preset.channel == oldChannel) {
        preset.device = newDevice;
        preset.channel = newChannel;
      }
  }
  void RenameSwitcherInPresets(const char* oldName, const char* newName) override {
    // Every slot is compared, so a preset that names the switcher twice is changed in both places.
    for (Preset& preset : presets)
      for (CString& name : preset.switchers)
        if (name == oldName) name = newName;
  }
  void GetPresetDevice(int index, CString& device, CString& channel) override {
    // The index is not checked; it must lie from 0 to kHostPresetCount - 1.
    device = presets[index].device;
    channel = presets[index].channel;
  }
  void GetPresetSwitchers(int index, CString names[3]) override {
    for (int i = 0; i < 3; ++i) names[i] = presets[index].switchers[i];
  }
  DeviceBarButton* DeviceButtons() override { return buttons; }
  void ValidateDeviceButtons() override { ++validations; }
  BOOL IsDeviceButtonShown(int index) override { return index >= 0 && index < kDeviceBarButtons; }
  void UpdateEqStatus(int) override { ++eqStatusUpdates; }
  void ShowDeviceList() override {}
  void BuildDevicesMenu(const ExternalDeviceList&) override { ++deviceMenus; }
  void BuildSwitchersMenu(const SwitcherDeviceList&) override { ++switcherMenus; }
  void BuildWizardsMenu(WizardFolder*) override { ++wizardMenus; }
  void ShowDevicePopup(int, int) override {}
  // Applies the stored setting, whereas SetDeviceBarVisible changes what is shown and leaves the
  // setting alone.
  void ShowDeviceBar() override { barShown = deviceBarSetting; }
  BOOL GetDeviceBarSetting() override { return deviceBarSetting; }
  void SetDeviceBarSetting(BOOL show) override { deviceBarSetting = show; }
  void SetDeviceBarVisible(BOOL show) override { barShown = show; }
  void AssignToDeviceBar(const char* name) override { assigned.push_back(name); }
  void ShowDevicePanel(int show) override { panelShows.push_back(show); }
  int UseAccelTable(int) override { return -1; }
  int RestoreAccelTable() override { return -1; }

  struct Preset {
    CString device, channel;
    CString switchers[3];
  };

  CConfig config;
  Preset presets[kHostPresetCount];
  HWND mainWindow = nullptr;
  int midiPort = -1;
  BOOL deviceBarSetting = FALSE, barShown = FALSE;
  std::vector<std::string> assigned;  // the virtual MIDI port used for both directions; -1 none
  BOOL eqMode = FALSE;
  std::vector<int> panelShows;
  std::function<void(int)> onRecall;
  std::vector<std::string> registered, messages, unreadable;
  std::vector<int> recalled;
  std::vector<int> answers;
  std::function<void()> whileShown;  // what happens while a box is up (a real box takes the focus meanwhile)
  std::vector<HINSTANCE> messageResources;  // the resource module current at each message box  // the buttons the next message boxes report
  int busy = 0;
  int eqCurveMode = 0;
  BOOL receivePc = FALSE;
  CString storedDevice, storedChannel;
  DeviceBarButton buttons[kDeviceBarButtons];
  int validations = 0, eqStatusUpdates = 0, deviceMenus = 0, switcherMenus = 0, wizardMenus = 0;

private:
  std::string m_folder;
};
