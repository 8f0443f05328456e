/*
 * Puts a plug-in under a folder's Devices directory, lets it register itself, and writes the
 * configuration keys describing one external device and its channels. The folder is joined by
 * plain concatenation, so it must end with a slash.
 */
#include <katesting/plugin_install.h>

#include <win32/com.h>
#include <win32/kernel.h>

#include <cstdio>
#include <filesystem>

namespace katesting {

bool InstallPlugin(const std::string& folder, const char* libraryPath, const std::string& name,
                   const std::string& clsid) {
  std::filesystem::create_directories(folder + "Devices");
  FILE* f = std::fopen((folder + "Devices/" + name + ".tdv").c_str(), "w");
  if (!f) return false;
  std::fputs(("clsid " + clsid + "\nfile " + name + ".dll\nreg\n").c_str(), f);
  std::fclose(f);
  const std::string library = folder + "Devices/" + name + ".so";
  std::error_code error;
  // An existing link of this name is an error here, so installing the same name twice into one
  // folder returns false.
  std::filesystem::create_symlink(libraryPath, library, error);
  if (error) return false;
  HMODULE module = LoadLibrary(library.c_str());
  if (!module) return false;
  auto reg = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
  // Only S_OK counts as registered; the result is taken before the library is released.
  const bool registered = reg && reg() == S_OK;
  FreeLibrary(module);
  return registered;
}

void ConfigureDevice(CConfig& config, const char* type, const char* portText,
                     std::initializer_list<HostChannel> channels, int index) {
  const std::string device = "ExternalDevices\\Device" + std::to_string(index);
  config.SetCfgStr(device.c_str(), "type", type);
  config.SetCfgStr(device.c_str(), "cfg", portText);
  int i = 0;
  for (const HostChannel& channel : channels) {
    // Channels are numbered from 0 in list order: with index 0 the second one gets
    // ExternalDevices\Device0\MinorDevices\Channel1.
    const std::string key = device + "\\MinorDevices\\Channel" + std::to_string(i++);
    config.SetCfgStr(key.c_str(), "name", channel.name);
    config.SetCfgInt(key.c_str(), "device", channel.id);
    config.SetCfgInt(key.c_str(), "flags", channel.flags);
  }
}

}  // namespace katesting
