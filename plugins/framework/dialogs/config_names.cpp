#include "config_names.h"

#include <cstdio>
#include <cstring>

namespace plugin {

ConfigNames CheckConfigNames(const CString& deviceName, const CString* names, const int* shown, int count,
                             int countedFirst, int countedEnd, bool nameInUse) {
  if (deviceName.IsEmpty()) return ConfigNames::kNoDeviceName;
  bool anyShown = false;
  for (int c = countedFirst; c < countedEnd && c < count; ++c) anyShown = anyShown || shown[c];
  if (!anyShown) return ConfigNames::kNothingShown;
  for (int c = 0; c < count; ++c)
    if (shown[c] && names[c].IsEmpty()) return ConfigNames::kShownWithoutName;
  if (nameInUse) return ConfigNames::kNameInUse;
  for (int a = 0; a < count; ++a)
    for (int b = a + 1; b < count; ++b)
      if (!names[a].IsEmpty() && names[a] == names[b]) return ConfigNames::kNamesNotUnique;
  return ConfigNames::kOk;
}

std::string ConfigNamesRefusal(ConfigNames check, const CString& deviceName) {
  switch (check) {
    case ConfigNames::kNoDeviceName:
      return "Please specify a primary device name.  This name will be used to identify the device in the "
             "\"External Device Information\" dialog.  You may choose not to display this name in the external "
             "device drop-down list";
    case ConfigNames::kNothingShown: return "You must show at least one name in the drop-down list.";
    case ConfigNames::kShownWithoutName: return "All selected logical devices must have names.";
    case ConfigNames::kNameInUse: return "The name \"" + std::string(deviceName) + "\" is in use by another device.";
    case ConfigNames::kNamesNotUnique: return "All channel names must be unique.";
    default: return {};
  }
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
