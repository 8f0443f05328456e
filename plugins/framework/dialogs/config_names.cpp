#include "config_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace plugin {

ConfigNameFault CheckConfigNames(const std::string& deviceName, const std::vector<ConfigChannel>& channels,
                                 bool nameInUse, size_t countedFirst, size_t countedEnd) {
  if (deviceName.empty()) return ConfigNameFault::kNoDeviceName;
  bool anyShown = false;
  for (size_t c = countedFirst; c < std::min(countedEnd, channels.size()); ++c) anyShown = anyShown || channels[c].shown;
  if (!anyShown) return ConfigNameFault::kNoneShown;
  for (const ConfigChannel& c : channels)
    if (c.shown && c.name.empty()) return ConfigNameFault::kShownWithoutName;
  if (nameInUse) return ConfigNameFault::kNameInUse;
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

std::vector<ConfigChannel> ConfigChannels(const CString* names, const int* shown, int count) {
  std::vector<ConfigChannel> channels;
  for (int c = 0; c < count; ++c) channels.push_back({static_cast<const char*>(names[c]), shown[c] != 0});
  return channels;
}

std::string FreeDeviceName(const char* prefix, int first, const std::function<bool(const std::string&)>& inUse) {
  std::string name;
  for (int n = first, round = 0; round < 1000; ++n, ++round) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%d", prefix, n);
    name = text;
    if (!inUse(name)) break;
  }
  return name;
}

void TakeChannelRecords(const MinorDevice* entries, WORD count, int channels, bool otherIdsNameDevice,
                        CString* deviceName, CString* names, int* shown) {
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
  std::vector<MinorDevice> records{MakeMinorDevice(kMinorDeviceWhole, 0, deviceName)};
  for (int c = 0; c < channels; ++c)
    if (!names[c].IsEmpty())
      records.push_back(MakeMinorDevice(static_cast<BYTE>(c), shown[c] ? kMinorDeviceActive : 0, names[c]));
  return records;
}

}  // namespace plugin
