// What the OK button of a plug-in's configuration dialog checks of its
// names, and the name proposed for a device being added.
#pragma once

#include <afx/CString.h>
#include <plugins/minor_device.h>

#include <functional>
#include <string>
#include <vector>

namespace plugin {

// The refusals in the order they are checked.
enum class ConfigNames { kOk, kNoDeviceName, kNothingShown, kShownWithoutName, kNameInUse, kNamesNotUnique };

// count channels with their names and show flags; the channels countedFirst
// to countedEnd - 1 count as names shown in the host's drop-down list;
// nameInUse tells whether the host has the device name on another device.
ConfigNames CheckConfigNames(const CString& deviceName, const CString* names, const int* shown, int count,
                             int countedFirst, int countedEnd, bool nameInUse);
// The message a refusal is shown with (empty for kOk).
std::string ConfigNamesRefusal(ConfigNames check, const CString& deviceName);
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
