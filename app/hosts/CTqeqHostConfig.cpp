// The configured external devices: the records, their storage with the
// current configuration, sorting and the plug-in's configuration dialog.
#include "CTqeqHost.h"

#include "DeviceBarButton.h"
#include "host_registry.h"

#include <tqlog.h>

#include <CConfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Keeps the list of configured device records and moves it between memory, the stored
// configuration and the plug-ins' dialogs. LoadCfg rebuilds the list and picks the current record
// without opening it, and SaveCfg replaces the stored records from the list. A record owns its
// channel array and takes its display name from it, so a record without channels has an empty
// name. Configure lets the plug-in edit the channels, then brings presets, current device and
// channel list into step. Removing the current record closes its plug-in first, because
// m_pCurrentDevice points into the list.
constexpr char kDontChange[] = "<Don't Change>";
// The stored records' key names: "Device%d" below "ExternalDevices", "Channel%d" below "MinorDevices".
constexpr char kDeviceKey[] = "Device";
constexpr char kChannelKey[] = "Channel";
}  // namespace

// ---------------------------------------------------------------------------
// ExternalDevice
// ---------------------------------------------------------------------------
void ExternalDevice::ClearMinorDevices() {
  // Frees the array this record owns; a pointer obtained earlier from GetName dangles afterwards,
  // which is why callers that go on to change the record copy the name first.
  delete[] entries;
  entries = nullptr;
  count = 0;
}

// Replaces the channels with a private copy, so the caller keeps ownership of newEntries. A count
// of zero or less, or a null array, leaves the record with no channels.
void ExternalDevice::SetMinorDevices(int newCount, const MinorDevice* newEntries) {
  // The new entries may be this record's own: copy before freeing.
  MinorDevice* copy = nullptr;
  if (newCount > 0 && newEntries) {
    copy = new MinorDevice[static_cast<size_t>(newCount)];
    std::memcpy(copy, newEntries, sizeof(MinorDevice) * static_cast<size_t>(newCount));
  }
  ClearMinorDevices();
  if (copy) {
    entries = copy;
    count = newCount;
  }
}

// Index of the entry with id kMinorDeviceWhole, whose name serves as the device's display name.
// Without such an entry the first one stands in; -1 is returned only for a record with no
// channels, so any other result can be used as an index directly.
int ExternalDevice::FindMainEntry() const {
  if (count <= 0) return -1;
  for (int i = 0; i < count; ++i)
    if (entries[i].id == kMinorDeviceWhole) return i;
  return 0;
}

const char* ExternalDevice::GetName() const {
  int main = FindMainEntry();
  return main < 0 ? "" : entries[main].name;
}

// Index of the first entry with the active flag, or 0 when none has it. The result therefore does
// not prove that the entry is active; -1 means there are no channels at all.
int ExternalDevice::GetFirstActive() const {
  if (count <= 0) return -1;
  for (int i = 0; i < count; ++i)
    if (entries[i].flags & kMinorDeviceActive) return i;
  return 0;
}

// An unknown id also gives 0, the first entry. A caller that must know whether the id really
// exists has to compare the ids itself, as Configure does.
int ExternalDevice::FindEntryById(BYTE id) const {
  if (count <= 0) return -1;
  for (int i = 0; i < count; ++i)
    if (entries[i].id == id) return i;
  return 0;
}

namespace {
// Keeps the system presets in step with renamed or vanished channels before
// the new entries replace the old ones.
void RenameInPresets(CHostServices& services, const ExternalDevice& device, int newCount,
                     const MinorDevice* newEntries) {
  // Copied, and taken from the old entries: this has to run before SetMinorDevices, after which
  // the old names are gone.
  std::string oldDevice = device.GetName();
  std::string newDevice;
  for (int i = 0; i < newCount; ++i)
    if (newEntries[i].id == kMinorDeviceWhole) {
      newDevice = newEntries[i].name;
      break;
    }
  for (int i = 0; i < device.count; ++i) {
    const MinorDevice& old = device.entries[i];
    const MinorDevice* match = nullptr;
    // Channels are matched by id, not by position or name. If id 3 was "Left" and is now "Main L",
    // presets naming "Left" are renamed to "Main L", even when the entry sits elsewhere in the new
    // array.
    for (int k = 0; k < newCount && !match; ++k)
      if (newEntries[k].id == old.id) match = &newEntries[k];
    if (!match) {
      // The id no longer exists, so presets naming this channel get the kDontChange text for both
      // device and channel.
      services.RenameDeviceInPresets(oldDevice.c_str(), kDontChange, old.name, kDontChange);
    } else if (oldDevice != newDevice || std::strcmp(old.name, match->name) != 0) {
      // A new device name alone is enough to pass here, since presets hold the device name
      // together with the channel name. When both names are unchanged there is nothing to do.
      services.RenameDeviceInPresets(oldDevice.c_str(), newDevice.c_str(), old.name, match->name);
    }
  }
}
}  // namespace

// Runs the plug-in's dialog on a copy of the configuration; returns 1 when it was accepted and 0
// when it was cancelled or the type has no plug-in. On 0 the configuration text and the channel
// array pointer stay as they were.
int ExternalDevice::Configure(CTqeqHost& host) {
  if (!type || !type->device) return 0;
  CHostServices& services = host.Services();
  char buffer[kDeviceConfigSize];
  std::snprintf(buffer, sizeof buffer, "%s", static_cast<const char*>(config));
  WORD newCount = static_cast<WORD>(count);
  // The plug-in starts from this record's own array and may hand the same pointer back, the case
  // SetMinorDevices guards against by copying before it frees.
  MinorDevice* newEntries = entries;
  LONG sameType = host.CountOfType(typeName);
  short previous = 0;
  // The busy flag covers the dialog and the work after it, so a device switch recalled over MIDI
  // in that time is held back instead of closing the device underneath.
  host.SetBusy(1, &previous);
  HRESULT hr = type->device->Configure(buffer, sizeof buffer, &newCount, &newEntries, sameType,
                                       reinterpret_cast<EqDeviceHandle>(this), services.MainWindow());
  int accepted = 0;
  if (hr >= 0) {
    accepted = 1;
    if (!newEntries) newCount = 0;  // a count without an array names no channels
    buffer[sizeof buffer - 1] = '\0';
    config = buffer;
    // Presets first, then the channels: the comparison needs the old and the new entries side by
    // side.
    RenameInPresets(services, *this, newCount, newEntries);
    SetMinorDevices(newCount, newEntries);
    bool selectedAgain = false;
    // Only the current record is connected in the plug-in; for any other one the stored data is
    // all that changes.
    if (host.m_pCurrentDevice == this) {
      type->device->Connect(config);
      BYTE id = 0;
      if (SUCCEEDED(type->device->GetMinorDevice(&id))) {
        bool activeHasId = false;
        for (int i = 0; i < count; ++i)
          if (entries[i].id == id && (entries[i].flags & kMinorDeviceActive)) activeHasId = true;
        // The open channel was removed or switched off. The loop below has no early exit, so the
        // last active entry wins: with entries 0 and 2 active, 2 is chosen. With none active it is
        // entry 0, and with no entries an empty channel name.
        if (!activeHasId) {
          int chosen = -1;
          for (int i = 0; i < count; ++i)
            if (entries[i].flags & kMinorDeviceActive) chosen = i;
          if (chosen < 0 && count > 0) chosen = 0;
          std::string name = GetName();
          host.SetDevice(name.c_str(), chosen < 0 ? "" : entries[chosen].name);
          selectedAgain = true;
        } else {
          // Open on the same channel, which may have a new name, as the device may.
          host.TakeNewNames(id);
        }
      }
    }
    // The current device's channel list holds every record's shown channels;
    // with it the device takes the new names (its EQ window's caption).
    if (!selectedAgain) host.PushChannelList();
  }
  // Puts back the earlier value instead of 0, so a call made while the flag was already set does
  // not clear it too early.
  host.SetBusy(previous, nullptr);
  return accepted;
}

CString ExternalDevice::GetPresetUsage(CHostServices& services, const char* channelName) const {
  CString usage;
  bool ours = false;
  // Cheap exit: a channel name this record does not have cannot yield a usage, so the presets are
  // not searched.
  for (int i = 0; i < count && !ours; ++i) ours = std::strcmp(entries[i].name, channelName) == 0;
  if (!ours) return usage;
  for (int index = 0; index < kHostPresetCount; ++index) {
    CString device, channel;
    services.GetPresetDevice(index, device, channel);
    if (device == GetName() && channel == channelName) AppendPresetNumber(usage, index);
  }
  return usage;
}

// ---------------------------------------------------------------------------
// The device list
// ---------------------------------------------------------------------------
void CTqeqHost::RemoveAllDevices() {
  // A waiting switch names a record that is about to disappear.
  m_pendingSwitch = false;
  if (m_pCurrentType && m_pCurrentType->device) {
    IEqDevice* device = m_pCurrentType->device.get();
    // IsSystemControlOpen answers 0 for "open", in the manner of S_OK, so this comparison is not
    // inverted.
    if (device->IsSystemControlOpen() == 0) device->CloseSystemControl();
    device->CancelRequests();
    device->Close();
  }
  // Both pointers are cleared before the records go, so neither refers to a destroyed record. The
  // types stay, as they belong to the discovered plug-ins.
  m_pCurrentDevice = nullptr;
  m_pCurrentType = nullptr;
  m_devices.clear();
}

ExternalDevice* CTqeqHost::AddDevice(DeviceType* type) {
  if (!type || !type->device) return nullptr;
  // The record enters the list before the dialog runs, so CountOfType already counts it and its
  // address can serve as the device handle. Cancelling takes it out again.
  ExternalDevice* device = &m_devices.emplace_front();
  device->type = type;
  char text[kDeviceConfigSize] = "";
  if (FAILED(type->device->GetLongName(text, 256))) text[0] = '\0';
  device->typeName = text;
  text[0] = '\0';
  if (FAILED(type->device->GetDefaultPortDescription(text, sizeof text))) text[0] = '\0';
  text[sizeof text - 1] = '\0';
  device->config = text;
  if (!device->Configure(*this)) {
    RemoveDevice(device);
    return nullptr;
  }
  if (!m_pCurrentDevice) {
    int first = device->GetFirstActive();
    // A copy, because SetDevice may work on the record the name was read from.
    std::string name = device->GetName();
    SetDevice(name.c_str(), first < 0 ? "" : device->entries[first].name);
  }
  return device;
}

void CTqeqHost::RemoveDevice(ExternalDevice* device) {
  // Searched by address, not by name, since two records may have equal names. A null or unknown
  // pointer finds nothing and the call does nothing.
  auto place = std::find_if(m_devices.begin(), m_devices.end(),
                           [device](const ExternalDevice& record) { return &record == device; });
  if (place == m_devices.end()) return;
  DeviceBarButton* buttons = m_services.DeviceButtons();
  // Has to happen while the record still exists, as its name is read from it.
  for (int i = 0; i < kDeviceBarButtons; ++i)
    if (buttons[i].isExternalDevice && buttons[i].name == device->GetName()) buttons[i].Clear();
  if (device == m_pCurrentDevice) {
    // The plug-in must not keep working on a record that is gone.
    if (m_pCurrentType && m_pCurrentType->device) {
      IEqDevice* plugin = m_pCurrentType->device.get();
      if (plugin->IsSystemControlOpen() == 0) plugin->CloseSystemControl();
      plugin->CancelRequests();
      plugin->Close();
      if (m_pCurrentType->panel) m_pCurrentType->panel->ShowPanel(0);
    }
    m_pCurrentDevice = nullptr;
    m_pCurrentType = nullptr;
  }
  m_devices.erase(place);
}

void CTqeqHost::LoadCfg() {
  // Closes the current device and empties the list, so loading twice does not duplicate records.
  RemoveAllDevices();
  CConfig config = ConfigurationStore(m_services);
  CString path = m_services.ConfigPath();
  for (DeviceType& type : m_types)
    if (type.device) type.device->LoadSettings(m_services.ProductKey(), path, kHostPresetCount);

  CString storedDevice = m_services.StoredDeviceName();
  CString storedChannel = m_services.StoredChannelName();
  for (const std::string& key : StoredKeyNames(config, "ExternalDevices", kDeviceKey)) {
    std::string deviceKey = "ExternalDevices\\" + key;
    char typeName[256];
    config.GetCfgStr(deviceKey.c_str(), "type", "", typeName, sizeof typeName);
    DeviceType* type = nullptr;
    for (DeviceType& candidate : m_types) {
      char longName[256] = "";
      if (candidate.device && SUCCEEDED(candidate.device->GetLongName(longName, sizeof longName)) &&
          std::strcmp(longName, typeName) == 0) {
        type = &candidate;
        break;
      }
    }
    if (!type) continue;  // the plug-in is no longer installed
    std::string minorKey = deviceKey + "\\MinorDevices";
    std::vector<std::string> channels = StoredKeyNames(config, minorKey.c_str(), kChannelKey);
    // A record without channels would have no display name to be found by, so it is skipped;
    // SaveCfg does not write such records either.
    if (channels.empty()) continue;
    // Each record goes to the head, so the list runs opposite to the stored order until it is
    // sorted. Nodes do not move, so pointers to earlier records stay valid.
    ExternalDevice* device = &m_devices.emplace_front();
    device->type = type;
    device->typeName = typeName;
    char cfg[kDeviceConfigSize];
    config.GetCfgStr(deviceKey.c_str(), "cfg", "", cfg, sizeof cfg);
    device->config = cfg;
    device->entries = new MinorDevice[channels.size()];
    device->count = static_cast<int>(channels.size());
    for (size_t i = 0; i < channels.size(); ++i) {
      MinorDevice& entry = device->entries[i];
      std::memset(&entry, 0, sizeof entry);
      std::string entryKey = minorKey + "\\" + channels[i];
      // The channel's name is its value; a key of the older layout is named after it.
      config.GetCfgStr(entryKey.c_str(), "name", channels[i].c_str(), entry.name, sizeof entry.name);
      // A missing "device" value gives id 255, and missing flags give an inactive channel.
      entry.id = static_cast<BYTE>(config.GetCfgInt(entryKey.c_str(), "device", 255));
      entry.flags = static_cast<BYTE>(config.GetCfgInt(entryKey.c_str(), "flags", 0));
    }
    m_services.ShowDeviceBar();
    ExternalDevice* named = nullptr;
    BYTE id = 0;
    nameToDevice(storedDevice, storedChannel, &named, &id);
    // The lookup covers the whole list so far; only a hit on the record just added makes it
    // current.
    if (named == device) {
      m_pCurrentDevice = device;
      m_pCurrentType = device->type;
    }
  }
  // The stored name matched nothing, so the head of the list becomes current. Only the pointers
  // are set here; no plug-in is opened.
  if (!m_pCurrentDevice && !m_devices.empty()) {
    m_pCurrentDevice = &m_devices.front();
    m_pCurrentType = m_pCurrentDevice->type;
  }
  ReadDeviceBar(config, m_services.DeviceButtons());
  m_services.ValidateDeviceButtons();
  m_bConfigLoaded = true;
}

void CTqeqHost::SaveCfg() {
  CConfig config = ConfigurationStore(m_services);
  CString path = m_services.ConfigPath();
  for (DeviceType& type : m_types)
    if (type.device) type.device->SaveSettings(m_services.ProductKey(), path);
  // The old tree goes first. Otherwise, after three records shrink to two, the third one's key
  // would survive and be loaded again.
  config.RemoveSubKey("", "ExternalDevices");
  int stored = 0;
  for (const ExternalDevice& record : m_devices) {
    const ExternalDevice* device = &record;
    if (device->count <= 0) continue;
    // The number advances only for records actually written, so the keys have no gaps: channel
    // counts of 2, 0 and 1 give numbers 0 and 1.
    std::string deviceKey = StoredKeyName("ExternalDevices", kDeviceKey, stored++);
    config.SetCfgStr(deviceKey.c_str(), "type", device->typeName);
    config.SetCfgStr(deviceKey.c_str(), "cfg", device->config);
    std::string minorKey = deviceKey + "\\MinorDevices";
    for (int i = 0; i < device->count; ++i) {
      std::string entryKey = StoredKeyName(minorKey.c_str(), kChannelKey, i);
      char name[kMinorDeviceNameSize];
      // The precision stops reading after kMinorDeviceNameSize - 1 characters, so a name that
      // fills its field without a terminator is not read past its end.
      std::snprintf(name, sizeof name, "%.*s", kMinorDeviceNameSize - 1, device->entries[i].name);
      config.SetCfgStr(entryKey.c_str(), "name", name);
      config.SetCfgInt(entryKey.c_str(), "device", device->entries[i].id);
      config.SetCfgInt(entryKey.c_str(), "flags", device->entries[i].flags);
    }
  }
  WriteDeviceBar(config, m_services.DeviceButtons());
}

void CTqeqHost::SortDevices() {
  // By display name (byte order, case matters); equal names keep their order, and no record moves.
  m_devices.sort([](const ExternalDevice& a, const ExternalDevice& b) { return std::strcmp(a.GetName(), b.GetName()) < 0; });
}

void CTqeqHost::RebuildDeviceMenu() {
  // Sorting relinks the records without moving them, so m_pCurrentDevice stays valid, but the head
  // of the list, SetDevice's fallback, may change.
  SortDevices();
  m_services.BuildDevicesMenu(m_devices);
}
