// What the plug-in hosts need of the program around them: the program folder
// and settings store, library registration, the application's message boxes
// and busy flag, the main window with its menus and accelerators, the stored
// current device, the system presets and the device-bar buttons. The
// application object implements it; tests give their own.
#pragma once

#include <afx/CString.h>
#include <win32/types.h>
#include <win32/controls.h>
#include <win32/user.h>

class CConfig;
struct CKaAppMembers;
class CTqeqHost;
class CSwitchHost;
class ExternalDevice;
class SwitcherDevice;
struct WizardFolder;
// The host lists the menus are built from (ExternalDevice.h, SwitcherDevice.h).
#include <list>
using ExternalDeviceList = std::list<ExternalDevice>;
using SwitcherDeviceList = std::list<SwitcherDevice>;
struct DeviceBarButton;

// Number of system presets the hosts keep in step and hand to plug-ins.
constexpr int kHostPresetCount = 100;
// Number of device-bar buttons.
constexpr int kDeviceBarButtons = 10;

class CHostServices {
public:
  virtual ~CHostServices() = default;

  // The settings store of the current configuration.
  virtual CConfig& Config() = 0;
  // The program folder with its trailing separator: "Devices", "Switchers" and "Wizards" are below it.
  virtual const char* ProgramFolder() = 0;
  // The product key and the current configuration's path ("DuriRova\<name>").
  virtual const char* ProductKey() = 0;
  virtual CString ConfigPath() = 0;
  // Loads a library, calls its DllRegisterServer and frees it; reports its own failures.
  virtual void RegisterLibrary(const char* path) = 0;
  // A message box of the application (busy flag held while it is open); the button pressed.
  virtual int HostMessageBox(const char* text, UINT type) = 0;
  // String 62139 ("cannot be opened or is corrupt") with the path.
  virtual void ReportUnreadableFile(const char* path) = 0;
  // The application's busy flag.
  virtual int GetBusy() = 0;
  virtual void SetBusy(int value) = 0;
  // The main window, or null before it exists.
  virtual HWND MainWindow() = 0;
  // Dispatches the main window's pending messages in the range (stops at WM_QUIT).
  virtual void PumpMainWindow(UINT first, UINT last) = 0;
  // The application members handed to wizards (their windows as they are now).
  virtual CKaAppMembers* Application() = 0;

  // The stored current device and channel ("lastdev", "lastchannel" of "eq").
  virtual CString StoredDeviceName() = 0;
  virtual CString StoredChannelName() = 0;
  virtual void SetStoredNames(const char* device, const char* channel) = 0;
  // The configured MIDI input and output resolved to device numbers; FALSE when either is missing.
  virtual BOOL GetMidiDeviceIds(UINT* in, UINT* out) = 0;
  // The same, only when both devices of the names chosen are there now: none is taken in the place of one
  // that is gone, and the names chosen stay.
  virtual BOOL GetChosenMidiDeviceIds(UINT* in, UINT* out) { return GetMidiDeviceIds(in, out); }
  // External-device mode is on.
  virtual BOOL IsEqMode() = 0;
  // The EQ-curve display mode ("eqInverted") and the selected filter index.
  virtual int GetEqCurveMode() = 0;
  virtual void SetEqCurveMode(int mode) = 0;
  virtual void SetSelectedFilter(WORD index) = 0;
  // Program-change recall: on, the MIDI channel (0-15), and the recall of a system preset.
  virtual BOOL ReceivesProgramChange() = 0;
  virtual int ProgramChangeChannel() = 0;
  virtual void RecallPreset(int index) = 0;
  // The device, channel and switcher names of a system preset (index 0-99) that the hosts rename.
  virtual void RenameDeviceInPresets(const char* oldDevice, const char* newDevice, const char* oldChannel,
                                     const char* newChannel) = 0;
  virtual void RenameSwitcherInPresets(const char* oldName, const char* newName) = 0;
  // What a system preset (index 0-99) selects: its device and channel, and its three switchers
  // (primary, then the two secondaries; empty for none).
  virtual void GetPresetDevice(int index, CString& device, CString& channel) = 0;
  virtual void GetPresetSwitchers(int index, CString names[3]) = 0;
  // The ten device-bar buttons, and their validation against both hosts.
  virtual DeviceBarButton* DeviceButtons() = 0;
  virtual void ValidateDeviceButtons() = 0;
  // Button index is on the device bar as the frame lays it out (fewer fit a narrow screen).
  virtual BOOL IsDeviceButtonShown(int index) = 0;
  // The window title and the device's filter curves after a change of the current device.
  virtual void UpdateEqStatus(int setTitle) = 0;
  // The view's External Device Information dialog.
  virtual void ShowDeviceList() = 0;

  // Main frame: run-time menus, the Devices pop-up, the device bar and the accelerator swap.
  virtual void BuildDevicesMenu(const ExternalDeviceList& devices) = 0;
  virtual void BuildSwitchersMenu(const SwitcherDeviceList& switchers) = 0;
  virtual void BuildWizardsMenu(WizardFolder* root) = 0;
  virtual void ShowDevicePopup(int screenX, int screenY) = 0;
  virtual void ShowDeviceBar() = 0;
  // The setting that shows the device bar, and the bar shown or hidden regardless of it.
  virtual BOOL GetDeviceBarSetting() = 0;
  virtual void SetDeviceBarSetting(BOOL show) = 0;
  virtual void SetDeviceBarVisible(BOOL show) = 0;
  // The Assign To Device Bar dialog with no button chosen and that device or switcher first.
  virtual void AssignToDeviceBar(const char* name) = 0;
  // Shows (1) or hides (0) the current device type's panel in the frame.
  virtual void ShowDevicePanel(int show) = 0;
  // 0 done; -1 without a main window (or, for the restore, when no reduced table was in force).
  virtual int UseAccelTable(int flag) = 0;
  virtual int RestoreAccelTable() = 0;
};
