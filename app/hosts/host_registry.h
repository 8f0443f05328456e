// Registry helpers shared by the hosts: the names of the sub-keys of a key of
// the current configuration, and the ten device-bar buttons.
#pragma once

#include "DeviceBarButton.h"

#include <string>
#include <vector>

class CConfig;

// The sub-key names of base path + key, in the order the registry enumerates them.
std::vector<std::string> SubKeyNames(CConfig& config, const char* key);
// The ten buttons from and to the configuration's key "DeviceBar".
void ReadDeviceBar(CConfig& config, DeviceBarButton* buttons);
void WriteDeviceBar(CConfig& config, const DeviceBarButton* buttons);
