/*
 * Stores in HKEY_CURRENT_USER the settings for one external device with two channels, and the jump
 * state that refers to them by name. WriteD26DeviceMode puts the key paths together and hands over
 * one value at a time to PutRegistryText, which opens and closes the key for each.
 */
#include <katesting/d26_registry.h>

#include <win32/registry.h>

namespace katesting {

const char *const kProgramSettingsKey = "Software\\VEL\\VEL-Tessra\\Quentro5\\DuriRova\\Quentro1";
const char *const kJumpStateKey = "Software\\VEL\\VEL-Tessra\\Quentro5\\DuriRova\\Quentro1\\jumpState";
const char *const kD26UnitArguments[4] = {"--com", "1", "--build", "eqlink17"};

namespace {
const char *const kDeviceType = "Rerizo-Zuvad D26";
const char *const kDevicePort = "COM 1, MIDI 1, Mono";
const char *const kDeviceName = "D261";
const char *const kChannelName = "Out 1";
}  // namespace

// Creates the key if it is absent and replaces a value of the same name. False means the key could
// not be opened or the value not written.
bool PutRegistryText(const std::string &keyPath, const char *name, const std::string &text) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  // The size of a REG_SZ value includes the terminating zero, so "255" is written as 4 bytes.
  const bool ok = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

bool WriteD26DeviceMode() {
  const std::string device = std::string(kProgramSettingsKey) + "\\ExternalDevices\\Device0";
  const std::string channels = device + "\\MinorDevices\\Channel";
  // The chain stops at the first failure and leaves the values already written in place. The names
  // under "eqDev" and "eqChannel" repeat those of Channel0 and Channel1, so change them together
  // through the shared constants.
  return PutRegistryText(device, "type", kDeviceType) && PutRegistryText(device, "cfg", kDevicePort) &&
         PutRegistryText(channels + "0", "name", kDeviceName) && PutRegistryText(channels + "0", "device", "255") &&
         PutRegistryText(channels + "0", "flags", "0") && PutRegistryText(channels + "1", "name", kChannelName) &&
         PutRegistryText(channels + "1", "device", "0") && PutRegistryText(channels + "1", "flags", "1") &&
         PutRegistryText(kJumpStateKey, "eqmode", "1") && PutRegistryText(kJumpStateKey, "eqDev", kDeviceName) &&
         PutRegistryText(kJumpStateKey, "eqChannel", kChannelName);
}

}  // namespace katesting
