// Registry helpers shared by the hosts: the names of the sub-keys of a key of
// the current configuration, and the ten device-bar buttons.
#pragma once

#include "DeviceBarButton.h"

#include <afx/CString.h>

#include <string>
#include <vector>

#include <CConfig.h>

class CHostServices;

// The store of the current configuration ("DuriRova\\<name>" below the product
// key), whatever the application's own store points at: the application has
// moved that to the root to write "$cfg" when the hosts save after it.
CConfig ConfigurationStore(CHostServices& services);
// The sub-key names of base path + key, in the order the registry enumerates them.
std::vector<std::string> SubKeyNames(CConfig& config, const char* key);
// The sub-key names in storing order: keys written as prefix and index
// ("Device0", "Device1", ... "Device10") by their index, before any other
// key (an older layout named after the record), which keep the registry's order.
std::vector<std::string> StoredKeyNames(CConfig& config, const char* key, const char* prefix);
// The key of the index-th record below key: key + "\\" + prefix + index. Names
// users type are stored as values, never as key names, so that no name can
// nest keys or collide with another that differs only in letter case.
std::string StoredKeyName(const char* key, const char* prefix, int index);
// The ten buttons from and to the configuration's key "DeviceBar".
void ReadDeviceBar(CConfig& config, DeviceBarButton* buttons);
void WriteDeviceBar(CConfig& config, const DeviceBarButton* buttons);

// Appends the number of a system preset (index + 1) to a usage text, joined by ", ".
void AppendPresetNumber(CString& usage, int index);
