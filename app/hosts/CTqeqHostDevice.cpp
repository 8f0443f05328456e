// The current device: selecting, opening and closing it, its channel list,
// its names and the MIDI short messages handed to it.
#include "CTqeqHost.h"

#include <tqlog.h>
#include <win32/window_text.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Turns a pair of device and channel names into an open plug-in and keeps the current record and
// type pointers in step. nameToDevice finds the record and channel id, SetDevice and Open set both
// pointers from them, and OpenCurrentType relies on both being set. PushChannelList then gives the
// plug-in the active channels of the records. A switch that a MIDI recall requests while busy is
// parked and replayed by ApplyPendingSwitch. An empty channel name searches for a channel named
// like the device; without a match the id stays kMinorDeviceWhole.
void CTqeqHost::nameToDevice(const char* deviceName, const char* channelName, ExternalDevice** device, BYTE* id) {
  _log(128, "CTqeqHost::nameToDevice name=\"%s\"\n", deviceName ? deviceName : "");
  *device = nullptr;
  if (!deviceName) return;
  for (ExternalDevice& entry : m_devices) {
    ExternalDevice* record = &entry;
    if (std::strcmp(record->GetName(), deviceName) != 0) continue;
    *device = record;
    const char* channel = channelName && *channelName ? channelName : deviceName;
    *id = kMinorDeviceWhole;
    for (int i = 0; i < record->count; ++i)
      if (std::strcmp(record->entries[i].name, channel) == 0) {
        *id = record->entries[i].id;
        break;
      }
    return;
  }
}

// Opens the current type on the current record with the id, and stores the names.
void CTqeqHost::OpenCurrentType(BYTE id) {
  // Neither pointer is tested here: callers make sure that a record and a type with a plug-in are
  // current. The newer interface is preferred where the plug-in has one, as it also takes the
  // mode.
  DeviceType* type = m_pCurrentType;
  ExternalDevice* device = m_pCurrentDevice;
  if (type->device2)
    type->device2->Open(device->config, id, m_services.MainWindow(), kEqModeOnline);
  else
    type->device->Open(device->config, id, m_services.MainWindow());
  StoreNames(id);
}

// Needs a current record. An id the record does not have stores the name of its first channel,
// because FindEntryById falls back to entry 0.
void CTqeqHost::StoreNames(BYTE id) {
  const ExternalDevice* device = m_pCurrentDevice;
  const int entry = device->FindEntryById(id);
  m_services.SetStoredNames(device->GetName(), entry < 0 ? "" : device->entries[entry].name);
}

void CTqeqHost::TakeNewNames(BYTE id) {
  if (!m_pCurrentDevice) return;
  StoreNames(id);
  m_services.UpdateEqStatus(1);
}

int CTqeqHost::SetDevice(const char* deviceName, const char* channelName) {
  _log(128, "CTqeqHost::SetDevice device=\"%s\" channel=\"%s\"\n", deviceName ? deviceName : "",
       channelName ? channelName : "");
  // Only switches coming from a MIDI program change wait. A direct call, such as the one Configure
  // makes while it holds the busy flag itself, goes through at once.
  if (m_recallingFromMidi && m_services.GetBusy()) {
    // The busy flag is set while a plug-in's modal dialog runs on the current device:
    // closing the device under it would free what the dialog uses. The switch waits
    // for the next tick, which comes only once the flag is clear.
    _log(128, "CTqeqHost::SetDevice: busy, the switch waits for the next tick\n");
    m_pendingSwitch = true;
    m_pendingDevice = deviceName ? deviceName : "";
    m_pendingChannel = channelName ? channelName : "";
    return 1;
  }
  // A switch carried out now replaces any that was waiting, so an older request cannot undo it
  // later.
  m_pendingSwitch = false;
  ExternalDevice* device = nullptr;
  BYTE id = 0;
  nameToDevice(deviceName, channelName, &device, &id);
  // An unknown name selects the head of the list; with an empty list both pointers become null and
  // only the title and panel are updated.
  if (!device) {
    device = m_devices.empty() ? nullptr : &m_devices.front();
    id = 0;
  }
  bool systemControlWasOpen = false;
  DeviceType* oldType = m_pCurrentType;
  DeviceType* newType = device ? device->type : nullptr;
  // The old device is closed even when the new one has the same type, since one plug-in object
  // serves all records of its type. The panel is hidden only when the type changes, so it stays up
  // between two devices of one type.
  if (oldType && oldType->device) {
    if (oldType->device->IsSystemControlOpen() == 0) {
      oldType->device->CloseSystemControl();
      systemControlWasOpen = true;
    }
    oldType->device->CancelRequests();
    oldType->device->Close();
    if (newType != oldType && oldType->panel) oldType->panel->ShowPanel(0);
  }
  m_pCurrentDevice = device;
  m_pCurrentType = newType;
  if (newType && newType->device) {
    OpenCurrentType(id);
    newType->device->RequestId();
    PushChannelList();
    // An open system control window follows the switch: closed on the old device above, opened
    // again on the new one once that is open and has its channels.
    if (systemControlWasOpen) newType->device->OpenSystemControl();
  }
  m_services.UpdateEqStatus(1);
  if (m_services.IsEqMode()) m_services.ShowDevicePanel(1);
  return 1;
}

// Unlike SetDevice, this does not fall back to the head of the list: an unknown name returns 0
// with no device current, though the MIDI ports have been opened by then.
int CTqeqHost::Open(const char* deviceName, const char* channelName) {
  _log(128, "CTqeqHost::Open\n");
  Close();
  OpenMidi();
  ExternalDevice* device = nullptr;
  BYTE id = 0;
  nameToDevice(deviceName, channelName, &device, &id);
  if (!device || !device->type || !device->type->device) return 0;
  m_pCurrentDevice = device;
  m_pCurrentType = device->type;
  OpenCurrentType(id);
  PushChannelList();
  m_services.BuildDevicesMenu(m_devices);
  return 1;
}

void CTqeqHost::Close() {
  _log(128, "CTqeqHost::Close\n");
  // Closing drops a waiting switch, so it cannot reopen a device at the next tick.
  m_pendingSwitch = false;
  if (m_pCurrentType && m_pCurrentType->device) {
    m_pCurrentType->device->Close();
    // While held, the panel stays visible and its type is remembered, so ReleasePanel can decide
    // later whether to hide it.
    if (m_holdPanel)
      m_heldPanelType = m_pCurrentType;
    else if (m_pCurrentType->panel)
      m_pCurrentType->panel->ShowPanel(0);
  }
  m_pCurrentType = nullptr;
  m_pCurrentDevice = nullptr;
  CloseMidi();
  m_midiGone = false;
}

void CTqeqHost::HoldPanel() { m_holdPanel = true; }

void CTqeqHost::ReleasePanel() {
  m_holdPanel = false;
  // Taking the pointer and clearing it in one step makes a second ReleasePanel do nothing.
  DeviceType* held = std::exchange(m_heldPanelType, nullptr);
  if (held && held->panel && !(held == m_pCurrentType && m_services.IsEqMode())) held->panel->ShowPanel(0);
}

// Both names come back empty without a current device; the channel name stays empty when the
// plug-in cannot report its channel or no entry is active.
void CTqeqHost::GetCurrentNames(CString& deviceName, CString& channelName) {
  deviceName.Empty();
  channelName.Empty();
  if (!m_pCurrentDevice) return;
  deviceName = m_pCurrentDevice->GetName();
  BYTE id = 0;
  if (!m_pCurrentType || !m_pCurrentType->device || FAILED(m_pCurrentType->device->GetMinorDevice(&id))) return;
  ExternalDevice* device = m_pCurrentDevice;
  int chosen = -1;
  for (int i = 0; i < device->count && chosen < 0; ++i)
    if (device->entries[i].id == id && (device->entries[i].flags & kMinorDeviceActive)) chosen = i;
  // The reported id is not among the active entries, so the last active one is used: with entries
  // 1 and 3 active, 3 is chosen.
  if (chosen < 0)
    for (int i = 0; i < device->count; ++i)
      if (device->entries[i].flags & kMinorDeviceActive) chosen = i;
  if (chosen >= 0) {
    channelName = device->entries[chosen].name;
  } else {
    if (device->count <= 0) return;
    chosen = 0;
  }
  // A side effect to keep in mind: when no entry was active, the first one is marked active here,
  // so the next call finds it and returns its name.
  device->entries[chosen].flags |= kMinorDeviceActive;
}

void CTqeqHost::PushChannelList() {
  // IsDeviceSelected answers 0 for "selected"; that test comes first because m_pCurrentType is
  // used right after it.
  if (IsDeviceSelected() != 0 || !m_pCurrentType->device) return;
  std::vector<char> names;  // 20-byte entries
  for (const ExternalDevice& device : m_devices)
    for (int i = 0; i < device.count; ++i)
      if (device.entries[i].flags & kMinorDeviceActive) {
        size_t at = names.size();
        // Entries are packed back to back at a fixed size, the layout read as ChannelListName.
        // Three active channels make 60 bytes, and the division below gives back 3.
        names.resize(at + kMinorDeviceNameSize);
        std::memcpy(&names[at], device.entries[i].name, kMinorDeviceNameSize - 1);
        names[at + kMinorDeviceNameSize - 1] = '\0';
      }
  const auto count = static_cast<WORD>(names.size() / kMinorDeviceNameSize);
  CString deviceName;
  CString channelName;
  GetCurrentNames(deviceName, channelName);
  m_pCurrentType->device->SetChannelList(
      count, names.empty() ? nullptr : reinterpret_cast<const ChannelListName*>(names.data()), deviceName);
}

void CTqeqHost::ApplyPendingSwitch() {
  if (!m_pendingSwitch || m_services.GetBusy()) return;
  // Local copies, because SetDevice may assign the pending members while it is still reading its
  // arguments.
  CString device = m_pendingDevice;
  CString channel = m_pendingChannel;
  SetDevice(device, channel);
}

int CTqeqHost::ProcessShort(BYTE status, BYTE data1, BYTE data2) {
  ApplyPendingSwitch();  // also without ticks (the linear-transfer display stops them)
  // The high half of the status is the message kind and the low half the channel: 0xC3 is a
  // program change on channel 3, counted from 0. Data at or above kHostPresetCount names no preset
  // and recalls nothing.
  if (m_services.ReceivesProgramChange() && (status & 0xF0) == 0xC0 &&
      (status & 0x0F) == (m_services.ProgramChangeChannel() & 0xFF) && data1 < kHostPresetCount) {
    // Set only around the recall, it tells SetDevice that a resulting switch may have to wait for
    // the busy flag.
    m_recallingFromMidi = true;
    m_services.RecallPreset(data1);
    m_recallingFromMidi = false;
  }
  // The type is read again after the recall, so the message goes to the device current by then.
  // While busy, it is not passed on.
  if (m_pCurrentType && m_pCurrentType->device && !m_services.GetBusy())
    m_pCurrentType->device->ProcessShortMessage(status, data1, data2);
  return 1;
}

int CTqeqHost::SendProgramChange(int channel, int program) {
  // A number out of range would put a status byte or a system reset on the wire.
  if (channel < 0 || channel > 15 || program < 1 || program > 128) {
    _log(1, "CTqeqHost::SendProgramChange: channel %d program %d out of range, not sent\n", channel, program);
    return 0;
  }
  int sent = 0;
  if (m_midiOut) {
    // Programs count from 1 for the caller but from 0 on the wire: program 128 is sent as 127.
    SendShortMessage(reinterpret_cast<EqHostCookie>(m_pCurrentType), static_cast<DWORD>(channel), 0xC0,
                     static_cast<DWORD>(program - 1), 0);
    sent = 1;
  }
  // Asks the plug-in for its program even when the output was closed and nothing was sent; the
  // return value reports only the sending.
  if (IsDeviceSelected() == 0 && m_services.IsEqMode() && m_pCurrentType->device)
    m_pCurrentType->device->RequestProgram();
  return sent;
}

CString CTqeqHost::GetTitleText() {
  std::string prefix = m_services.GetEqCurveMode() ? "[INV]" : "";
  if (!m_pCurrentType || !m_pCurrentType->device) return (prefix + " [No Quentro EQ Device] ").c_str();
  char name[256] = "";
  WORD modified = 0;
  if (FAILED(m_pCurrentType->device->GetProgramName(name, sizeof name, &modified))) name[0] = '\0';
  name[sizeof name - 1] = '\0';
  std::string program = name;
  // A name of 31 characters is cut to 27 plus three dots, 30 in all. The asterisk for a modified
  // program is added afterwards, so the cut cannot remove it.
  if (program.size() > 30) program = W32CutText(program, 27) + "...";
  if (modified) program += "*";
  // IsDetected also answers 0 for yes; any other value puts the notice in front of the program
  // name.
  std::string text = prefix + (m_pCurrentType->device->IsDetected() != 0 ? " [No Device Found] " : " ") + program;
  text = W32CutText(text, 255);
  return text.c_str();
}
