// The rules a configuration dialog checks before it accepts a device's names:
// a device name, at least one channel shown in the host's drop-down list,
// names for the channels shown, a device name no other device has, and
// channel names that differ. The first rule broken gives the host's text.
// Beside them: the host's channel records read into names and flags (or a
// dialog's fields) and built back, and the first free default name of a new device.
#pragma once

#include <afx/CString.h>
#include <plugins/minor_device.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace plugin {

struct ConfigChannel {
  std::string name;
  bool shown = false;
};

enum class ConfigNameFault { kNone, kNoDeviceName, kNoneShown, kShownWithoutName, kNameInUse, kNamesRepeated };

// nameInUse: whether the host answered that the device name belongs to another device.
// Only the channels countedFirst to countedEnd - 1 count as names shown in the drop-down list.
ConfigNameFault CheckConfigNames(const std::string& deviceName, const std::vector<ConfigChannel>& channels,
                                 bool nameInUse, size_t countedFirst = 0, size_t countedEnd = SIZE_MAX);
// The message of a fault; empty for kNone.
std::string ConfigNameRefusal(ConfigNameFault fault, const std::string& deviceName);
// The check of a configuration dialog's OK: true when the names pass; else tell
// takes the fault's message and, without a device name, the dialog's device
// name field takes the focus.
bool AcceptConfigNames(HWND dialog, int deviceNameField, const std::string& deviceName,
                       const std::vector<ConfigChannel>& channels, bool nameInUse,
                       const std::function<void(const std::string&)>& tell, size_t countedFirst = 0,
                       size_t countedEnd = SIZE_MAX);

// A device's names as the host's records hold them: the device (id 255) and its channels by id.
struct ConfigNames {
  std::string device;
  std::vector<ConfigChannel> channels;
};
// The names of ids 0 to channels - 1 (empty and not shown when the host has no record of one).
ConfigNames ReadConfigRecords(const MinorDevice* entries, WORD count, int channels);
// The records handed back: the device first, then each named channel in id order.
std::vector<MinorDevice> ConfigRecords(const ConfigNames& names);
// prefix followed by the first number from first on that nameInUse reports free (1000 tries at most).
std::string FirstFreeDeviceName(const std::string& prefix, int first,
                                const std::function<bool(const std::string&)>& nameInUse);

// A dialog's count channel names and show flags as the rules take them.
std::vector<ConfigChannel> ConfigChannels(const CString* names, const int* shown, int count);

// prefix followed by the first number from first on that inUse does not
// report taken (after 1000 numbers the last one tried).
std::string FreeDeviceName(const char* prefix, int first, const std::function<bool(const std::string&)>& inUse);

// The host's records of a device into the dialog's fields: id 255 names the
// device (with otherIdsNameDevice, so does every id past the channels);
// ids 0 to channels - 1 give a channel's name and show flag.
void TakeChannelRecords(const MinorDevice* entries, WORD count, int channels, bool otherIdsNameDevice,
                        CString* deviceName, CString* names, int* shown);
// The records a configuration hands back: the device (id 255) first, then
// every channel with a name, its show flag as the active flag.
std::vector<MinorDevice> MakeChannelRecords(const CString& deviceName, const CString* names, const int* shown,
                                            int channels);

}  // namespace plugin
