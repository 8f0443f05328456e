#include "host_registry.h"

#include "host_services.h"

#include <CConfig.h>

#include <cstdio>

std::vector<std::string> SubKeyNames(CConfig& config, const char* key) {
  std::vector<std::string> names;
  int longest = 0;
  int count = config.GetNumSubKeys(key, &longest);
  if (count <= 0) return names;
  int slot = longest + 1;
  std::vector<char> buffer(static_cast<size_t>(slot) * static_cast<size_t>(count), '\0');
  config.GetSubKeyNames(key, buffer.data(), slot, count);
  for (int i = 0; i < count; ++i) {
    const char* name = buffer.data() + static_cast<size_t>(i) * static_cast<size_t>(slot);
    if (*name) names.emplace_back(name);
  }
  return names;
}

void ReadDeviceBar(CConfig& config, DeviceBarButton* buttons) {
  char value[256];
  char name[32];
  for (int i = 0; i < kDeviceBarButtons; ++i) {
    std::snprintf(name, sizeof name, "name%d", i);
    config.GetCfgStr("DeviceBar", name, "", value, sizeof value);
    buttons[i].name = value;
    std::snprintf(name, sizeof name, "channel%d", i);
    config.GetCfgStr("DeviceBar", name, "", value, sizeof value);
    buttons[i].channel = value;
    std::snprintf(name, sizeof name, "label%d", i);
    config.GetCfgStr("DeviceBar", name, "", value, sizeof value);
    buttons[i].label = value;
    std::snprintf(name, sizeof name, "IsExternalDevice%d", i);
    buttons[i].isExternalDevice = config.GetCfgBool("DeviceBar", name, 0);
  }
}

void WriteDeviceBar(CConfig& config, const DeviceBarButton* buttons) {
  char name[32];
  for (int i = 0; i < kDeviceBarButtons; ++i) {
    std::snprintf(name, sizeof name, "name%d", i);
    config.SetCfgStr("DeviceBar", name, buttons[i].name);
    std::snprintf(name, sizeof name, "channel%d", i);
    config.SetCfgStr("DeviceBar", name, buttons[i].channel);
    std::snprintf(name, sizeof name, "label%d", i);
    config.SetCfgStr("DeviceBar", name, buttons[i].label);
    std::snprintf(name, sizeof name, "IsExternalDevice%d", i);
    config.SetCfgBool("DeviceBar", name, buttons[i].isExternalDevice ? 1 : 0);
  }
}
