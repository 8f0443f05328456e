// The rules a configuration dialog checks before it accepts a device's names:
// a device name, at least one channel shown in the host's drop-down list,
// names for the channels shown, a device name no other device has, and
// channel names that differ. The first rule broken gives the host's text.
#pragma once

#include <string>
#include <vector>

namespace plugin {

struct ConfigChannel {
  std::string name;
  bool shown = false;
};

enum class ConfigNameFault { kNone, kNoDeviceName, kNoneShown, kShownWithoutName, kNameInUse, kNamesRepeated };

// nameInUse: whether the host answered that the device name belongs to another device.
ConfigNameFault CheckConfigNames(const std::string& deviceName, const std::vector<ConfigChannel>& channels,
                                 bool nameInUse);
// The message of a fault; empty for kNone.
std::string ConfigNameRefusal(ConfigNameFault fault, const std::string& deviceName);

}  // namespace plugin
