// What the plug-in hosts ask of the application object, and the device-bar
// buttons they fill.
#include "KaApp.h"

#include <CSwitchHost.h>
#include <CTqeqHost.h>
#include <CWizards.h>

#include <tqlog.h>
#include <win32/window_text.h>

#include <cstring>

namespace {
// Serves the plug-in hosts with the settings path, MIDI device ids, preset contents and the device
// bar. Presets refer to devices and switchers by name, so a rename has to be passed on here or
// they would go on naming something that is gone. For the same reason ValidateDeviceButtons looks
// each button's name up in its host and clears those that are no longer found.
constexpr UINT kFileCorrupt = 62139;
}  // namespace

CString CKaApp::ConfigPath() {
  CString path = kConfigSection;
  path += "\\";
  path += m_configName;
  return path;
}

void CKaApp::ReportUnreadableFile(const char* path) { AppMessageBoxFmt2(kFileCorrupt, path, ""); }

void CKaApp::SetStoredNames(const char* device, const char* channel) {
  W32CopyText(m_lastDev, sizeof m_lastDev, device);
  W32CopyText(m_lastChannel, sizeof m_lastChannel, channel);
}

BOOL CKaApp::GetMidiDeviceIds(UINT* in, UINT* out) {
  // Fallback devices are accepted here, unlike in GetChosenMidiDeviceIds. The outputs are written
  // only on success, and a negative id is refused before it could become a huge unsigned one.
  if (!ResolveMidiDevices() || m_midiInDevice.id < 0 || m_midiOutDevice.id < 0) return FALSE;
  *in = static_cast<UINT>(m_midiInDevice.id);
  *out = static_cast<UINT>(m_midiOutDevice.id);
  return TRUE;
}

BOOL CKaApp::GetChosenMidiDeviceIds(UINT* in, UINT* out) {
  // Local objects are used for the lookup, so a failure leaves the application's current MIDI
  // devices as they were.
  CMidiInDevice midiIn;
  CMidiOutDevice midiOut;
  midiIn.SetName(m_midiInName);
  midiOut.SetName(m_midiOutName);
  // Both must be exactly the configured devices. If just one is a fallback, neither is taken over.
  if (midiIn.setId() != kConfiguredDevice || midiOut.setId() != kConfiguredDevice) return FALSE;
  m_midiInDevice = midiIn;
  m_midiOutDevice = midiOut;
  *in = static_cast<UINT>(midiIn.id);
  *out = static_cast<UINT>(midiOut.id);
  return TRUE;
}

void CKaApp::SetEqCurveMode(int mode) {
  m_eqInverted = mode;
  updateEqStatus(1);
}

void CKaApp::SetSelectedFilter(WORD /*index*/) {
  // The host keeps the index; the view marks it when it redraws the curves.
  m_pPeers->UpdateDeviceFilters();
}

void CKaApp::RenameDeviceInPresets(const char* oldDevice, const char* newDevice, const char* oldChannel,
                                   const char* newChannel) {
  for (int i = 0; i < kPresetCount; ++i) {
    SystemPreset& preset = m_presets[i];
    // Device and channel must both match; a preset for the same device on another channel is left
    // alone.
    if (preset.eqDev == oldDevice && preset.eqChannel == oldChannel) {
      preset.eqDev = newDevice;
      preset.eqChannel = newChannel;
    }
  }
}

void CKaApp::RenameSwitcherInPresets(const char* oldName, const char* newName) {
  for (int i = 0; i < kPresetCount; ++i) {
    SystemPreset& preset = m_presets[i];
    // Each place is compared on its own, so a preset that names the switcher more than once is
    // updated throughout.
    if (preset.progDevice == oldName) preset.progDevice = newName;
    for (CString& name : preset.progSecondName)
      if (name == oldName) name = newName;
  }
}

void CKaApp::GetPresetDevice(int index, CString& device, CString& channel) {
  // Emptied first, so that a bad index gives empty strings and not the caller's old text.
  device.Empty();
  channel.Empty();
  if (index < 0 || index >= kPresetCount) return;
  device = m_presets[index].eqDev;
  channel = m_presets[index].eqChannel;
}

void CKaApp::GetPresetSwitchers(int index, CString names[3]) {
  // All three are emptied before the index is checked, for the same reason.
  for (int i = 0; i < 3; ++i) names[i].Empty();
  if (index < 0 || index >= kPresetCount) return;
  names[0] = m_presets[index].progDevice;
  names[1] = m_presets[index].progSecondName[0];
  names[2] = m_presets[index].progSecondName[1];
}

void CKaApp::AssignToDeviceBar(const char* name) { m_pPeers->AssignToDeviceBar(name ? name : "", -1); }

void CKaApp::ValidateDeviceButtons() {
  for (int i = 0; i < kDeviceBarButtons; ++i) {
    DeviceBarButton& button = m_deviceButtons[i];
    bool exists;
    if (button.isExternalDevice) {
      // Stays null unless the host finds the device, and that is the test for existence below.
      ExternalDevice* device = nullptr;
      BYTE id = 0;
      eqHost->nameToDevice(button.name, button.channel, &device, &id);
      exists = device != nullptr;
    } else {
      exists = SwitchHost->FindSwitcher(button.name) != nullptr;
    }
    if (!exists) button.Clear();
    // Comes after Clear, so the bar shows the emptied label. Without a main frame only the stored
    // buttons are updated.
    if (m_pMainFrame) m_pPeers->SetDeviceButtonText(i, button.label);
  }
}
