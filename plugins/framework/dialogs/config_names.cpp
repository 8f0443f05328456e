/*
 * Checks a device's names against the rules in a fixed order and converts them between the host's
 * records, ConfigNames and a dialog's arrays. AcceptConfigNames runs the check, has the refusal
 * told and moves the focus; the caller finds out beforehand whether the device name is in use. In
 * both directions a channel's index is its record id, so the order of the channels must not
 * change. Nothing is kept between calls.
 */
#include "config_names.h"

#include <algorithm>
#include <cstring>

#include <win32/user.h>

namespace plugin {

bool AcceptConfigNames(HWND dialog, int deviceNameField, const std::string& deviceName,
                       const std::vector<ConfigChannel>& channels, bool nameInUse,
                       const std::function<void(const std::string&)>& tell, size_t countedFirst, size_t countedEnd) {
  const ConfigNameFault fault = CheckConfigNames(deviceName, channels, nameInUse, countedFirst, countedEnd);
  if (fault == ConfigNameFault::kNone) return true;
  if (tell) tell(ConfigNameRefusal(fault, deviceName));
  // The focus moves after tell has returned, so a message box shown there cannot take it away
  // again.
  if (fault == ConfigNameFault::kNoDeviceName) ::SetFocus(::GetDlgItem(dialog, deviceNameField));
  return false;
}

ConfigNameFault CheckConfigNames(const std::string& deviceName, const std::vector<ConfigChannel>& channels,
                                 bool nameInUse, size_t countedFirst, size_t countedEnd) {
  if (deviceName.empty()) return ConfigNameFault::kNoDeviceName;
  bool anyShown = false;
  // The end is clipped to the channels present: with 8 channels, countedFirst 2 and the default
  // end, channels 2 to 7 count. An empty range counts as none shown.
  for (size_t c = countedFirst; c < std::min(countedEnd, channels.size()); ++c) anyShown = anyShown || channels[c].shown;
  if (!anyShown) return ConfigNameFault::kNoneShown;
  // This covers all channels, including those outside the counted range.
  for (const ConfigChannel& c : channels)
    if (c.shown && c.name.empty()) return ConfigNameFault::kShownWithoutName;
  if (nameInUse) return ConfigNameFault::kNameInUse;
  // Hidden channels are compared too, but empty names may repeat. The comparison is exact, so "Out
  // 1" and "out 1" both pass.
  for (size_t a = 0; a < channels.size(); ++a)
    for (size_t b = a + 1; b < channels.size(); ++b)
      if (!channels[a].name.empty() && channels[a].name == channels[b].name) return ConfigNameFault::kNamesRepeated;
  return ConfigNameFault::kNone;
}

std::string ConfigNameRefusal(ConfigNameFault fault, const std::string& deviceName) {
  switch (fault) {
    case ConfigNameFault::kNoDeviceName:
      return "Please specify a primary device name.  This name will be used to identify the device in the "
             "\"External Device Information\" dialog.  You may choose not to display this name in the external "
             "device drop-down list";
    case ConfigNameFault::kNoneShown: return "You must show at least one name in the drop-down list.";
    case ConfigNameFault::kShownWithoutName: return "All selected logical devices must have names.";
    case ConfigNameFault::kNameInUse: return "The name \"" + deviceName + "\" is in use by another device.";
    case ConfigNameFault::kNamesRepeated: return "All channel names must be unique.";
    case ConfigNameFault::kNone: break;
  }
  return {};
}

ConfigNames ReadConfigRecords(const MinorDevice* entries, WORD count, int channels) {
  ConfigNames names;
  // channels must not be negative, as the cast would make it a huge size. Null entries leave this
  // many empty, hidden channels.
  names.channels.resize(static_cast<size_t>(channels));
  for (WORD i = 0; entries && i < count; ++i) {
    const MinorDevice& entry = entries[i];
    // The length is bounded by the field because a name that fills it may have no terminating
    // zero.
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    if (entry.id == kMinorDeviceWhole) {
      names.device = name;
    } else if (entry.id < channels) {
      // A later record with the same id replaces an earlier one; ids from channels to 254 are
      // ignored.
      names.channels[entry.id] = {name, (entry.flags & kMinorDeviceActive) != 0};
    }
  }
  return names;
}

std::vector<MinorDevice> ConfigRecords(const ConfigNames& names) {
  std::vector<MinorDevice> records{MakeMinorDevice(kMinorDeviceWhole, 0, names.device.c_str())};
  for (size_t c = 0; c < names.channels.size(); ++c) {
    const ConfigChannel& channel = names.channels[c];
    // A channel without a name gets no record, so its show flag is lost and it reads back as
    // hidden. The index must stay below 255: the cast to BYTE would turn 255 into the device's id
    // and 256 into 0.
    if (!channel.name.empty())
      records.push_back(MakeMinorDevice(static_cast<BYTE>(c), channel.shown ? kMinorDeviceActive : 0, channel.name.c_str()));
  }
  return records;
}

std::string FirstFreeDeviceName(const std::string& prefix, int first,
                                const std::function<bool(const std::string&)>& nameInUse) {
  std::string name;
  // With first 3, the numbers 3 to 1002 are tried.
  for (int n = first, round = 0; round < 1000; ++n, ++round) {
    name = prefix + std::to_string(n);
    // Without a nameInUse function the first number is taken. If every try is in use, the last
    // name is returned although it is taken.
    if (!nameInUse || !nameInUse(name)) break;
  }
  return name;
}

std::vector<ConfigChannel> ConfigChannels(const CString* names, const int* shown, int count) {
  std::vector<ConfigChannel> channels;
  for (int c = 0; c < count; ++c) channels.push_back({static_cast<const char*>(names[c]), shown[c] != 0});
  return channels;
}

std::string FreeDeviceName(const char* prefix, int first, const std::function<bool(const std::string&)>& inUse) {
  return FirstFreeDeviceName(prefix, first, inUse);
}

void TakeChannelRecords(const MinorDevice* entries, WORD count, int channels, bool otherIdsNameDevice,
                        CString* deviceName, CString* names, int* shown) {
  // Fields with no matching record keep their contents, so the caller sets any defaults
  // beforehand.
  for (WORD i = 0; entries && i < count; ++i) {
    const MinorDevice& entry = entries[i];
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    if (entry.id < channels) {
      names[entry.id] = name.c_str();
      shown[entry.id] = (entry.flags & kMinorDeviceActive) ? 1 : 0;
    } else if (entry.id == kMinorDeviceWhole || otherIdsNameDevice) {
      *deviceName = name.c_str();
    }
  }
}

std::vector<MinorDevice> MakeChannelRecords(const CString& deviceName, const CString* names, const int* shown,
                                            int channels) {
  return ConfigRecords({static_cast<const char*>(deviceName), ConfigChannels(names, shown, channels)});
}

}  // namespace plugin
