/*
 * Turns stored settings into the hosts' records and back. Record keys are enumerated into one flat
 * buffer, split into names and sorted by the number in them, so records load in the order they
 * were numbered. The device bar uses numbered values under a single key instead, and its reader
 * and writer must agree on those value names.
 */
#include "host_registry.h"

#include "host_services.h"

#include <CConfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

CConfig ConfigurationStore(CHostServices& services) {
  CConfig store;
  const CString path = services.ConfigPath();
  store.Init(path, services.ProductKey());
  return store;
}

std::vector<std::string> SubKeyNames(CConfig& config, const char* key) {
  std::vector<std::string> names;
  int longest = 0;
  int count = config.GetNumSubKeys(key, &longest);
  if (count <= 0) return names;
  // One more for the terminating zero. With a longest name of 8 and 3 keys, slots are 9 bytes, the
  // buffer is 27 and the third name starts at 18.
  int slot = longest + 1;
  std::vector<char> buffer(static_cast<size_t>(slot) * static_cast<size_t>(count), '\0');
  config.GetSubKeyNames(key, buffer.data(), slot, count);
  for (int i = 0; i < count; ++i) {
    const char* name = buffer.data() + static_cast<size_t>(i) * static_cast<size_t>(slot);
    // The buffer starts zeroed, so a slot left unfilled reads as empty and is skipped.
    if (*name) names.emplace_back(name);
  }
  return names;
}

namespace {
// The index of a key name prefix + decimal digits, else -1.
long KeyIndex(const std::string& name, const char* prefix) {
  size_t length = std::strlen(prefix);
  if (name.size() <= length || name.compare(0, length, prefix) != 0) return -1;
  // Nine digits at most keep the number within a 32-bit long.
  if (name.size() - length > 9) return -1;
  for (size_t i = length; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return -1;
  return std::strtol(name.c_str() + length, nullptr, 10);
}
}  // namespace

std::vector<std::string> StoredKeyNames(CConfig& config, const char* key, const char* prefix) {
  std::vector<std::string> names = SubKeyNames(config, key);
  std::stable_sort(names.begin(), names.end(), [prefix](const std::string& a, const std::string& b) {
    long ia = KeyIndex(a, prefix);
    long ib = KeyIndex(b, prefix);
    // "Device10", "Old", "Device2" become "Device2", "Device10", "Old". Two names without an index
    // compare equal, and the stable sort keeps their order.
    if (ia < 0 || ib < 0) return ia >= 0 && ib < 0;
    return ia < ib;
  });
  return names;
}

std::string StoredKeyName(const char* key, const char* prefix, int index) {
  return std::string(key) + "\\" + prefix + std::to_string(index);
}

// The array must hold kDeviceBarButtons elements; each is overwritten, with empty texts and 0 as
// the defaults for missing values.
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

// Index 0 on an empty text gives "1"; index 4 after it gives "1, 5".
void AppendPresetNumber(CString& usage, int index) {
  char number[16];
  std::snprintf(number, sizeof number, "%s%d", usage.IsEmpty() ? "" : ", ", index + 1);
  usage += number;
}
