// The rules every configuration dialog applies to the names it hands the
// host: a device name, at least one channel in the drop-down list, a name for
// every channel shown, a device name no other device has, and channel names
// that differ. The refusals are the texts the dialogs show.
#pragma once

#include <plugins/minor_device.h>

#include <functional>
#include <string>
#include <vector>

namespace plugin {

enum class ConfigRefusal { kNone, kNoDeviceName, kNothingShown, kShownWithoutName, kNameInUse, kNamesNotUnique };

struct ConfigNames {
  std::string device;
  std::vector<std::string> channels;
  std::vector<bool> shown;
  // Whether a channel that counts for the drop-down list is shown (by default: any channel).
  bool countedShown = false;
};

// The first rule the names break, in the order above; nameInUse asks the host about the device name.
ConfigRefusal CheckConfigNames(const ConfigNames& names, const std::function<bool(const std::string&)>& nameInUse);
std::string ConfigRefusalText(ConfigRefusal refusal, const std::string& deviceName);
// prefix followed by the first number from first on that nameInUse reports free (1000 tries at most).
std::string FirstFreeDeviceName(const std::string& prefix, int first,
                                const std::function<bool(const std::string&)>& nameInUse);

// The device name (the record with id 255) and, for ids 0 to channels - 1, each channel's name and show
// flag from the host's records; names and shown take channels entries.
void ReadConfigRecords(const MinorDevice* entries, WORD count, int channels, ConfigNames* names);
// The records a configuration hands back: the device first, then each named channel in id order.
std::vector<MinorDevice> ConfigRecords(const ConfigNames& names);

}  // namespace plugin
