#include "config_names.h"

#include <cstring>

namespace plugin {

ConfigRefusal CheckConfigNames(const ConfigNames& names, const std::function<bool(const std::string&)>& nameInUse) {
  if (names.device.empty()) return ConfigRefusal::kNoDeviceName;
  if (!names.countedShown) return ConfigRefusal::kNothingShown;
  for (size_t c = 0; c < names.channels.size() && c < names.shown.size(); ++c)
    if (names.shown[c] && names.channels[c].empty()) return ConfigRefusal::kShownWithoutName;
  if (nameInUse && nameInUse(names.device)) return ConfigRefusal::kNameInUse;
  for (size_t a = 0; a < names.channels.size(); ++a)
    for (size_t b = a + 1; b < names.channels.size(); ++b)
      if (!names.channels[a].empty() && names.channels[a] == names.channels[b]) return ConfigRefusal::kNamesNotUnique;
  return ConfigRefusal::kNone;
}

std::string ConfigRefusalText(ConfigRefusal refusal, const std::string& deviceName) {
  switch (refusal) {
    case ConfigRefusal::kNoDeviceName:
      return "Please specify a primary device name.  This name will be used to identify the device in the "
             "\"External Device Information\" dialog.  You may choose not to display this name in the external "
             "device drop-down list";
    case ConfigRefusal::kNothingShown: return "You must show at least one name in the drop-down list.";
    case ConfigRefusal::kShownWithoutName: return "All selected logical devices must have names.";
    case ConfigRefusal::kNameInUse: return "The name \"" + deviceName + "\" is in use by another device.";
    case ConfigRefusal::kNamesNotUnique: return "All channel names must be unique.";
    case ConfigRefusal::kNone: break;
  }
  return {};
}

std::string FirstFreeDeviceName(const std::string& prefix, int first,
                                const std::function<bool(const std::string&)>& nameInUse) {
  std::string name;
  for (int n = first, round = 0; round < 1000; ++n, ++round) {
    name = prefix + std::to_string(n);
    if (!nameInUse || !nameInUse(name)) break;
  }
  return name;
}

void ReadConfigRecords(const MinorDevice* entries, WORD count, int channels, ConfigNames* names) {
  names->channels.assign(static_cast<size_t>(channels), std::string());
  names->shown.assign(static_cast<size_t>(channels), false);
  for (WORD i = 0; entries && i < count; ++i) {
    const MinorDevice& entry = entries[i];
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    if (entry.id == kMinorDeviceWhole) {
      names->device = name;
    } else if (entry.id < channels) {
      names->channels[entry.id] = name;
      names->shown[entry.id] = (entry.flags & kMinorDeviceActive) != 0;
    }
  }
}

std::vector<MinorDevice> ConfigRecords(const ConfigNames& names) {
  std::vector<MinorDevice> records{MakeMinorDevice(kMinorDeviceWhole, 0, names.device.c_str())};
  for (size_t c = 0; c < names.channels.size(); ++c) {
    if (names.channels[c].empty()) continue;
    const bool shown = c < names.shown.size() && names.shown[c];
    records.push_back(MakeMinorDevice(static_cast<BYTE>(c), shown ? kMinorDeviceActive : 0, names.channels[c].c_str()));
  }
  return records;
}

}  // namespace plugin
