#include "config_names.h"

namespace plugin {

ConfigNameFault CheckConfigNames(const std::string& deviceName, const std::vector<ConfigChannel>& channels,
                                 bool nameInUse) {
  if (deviceName.empty()) return ConfigNameFault::kNoDeviceName;
  bool anyShown = false;
  for (const ConfigChannel& c : channels) anyShown = anyShown || c.shown;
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

}  // namespace plugin
