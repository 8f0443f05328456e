// A program folder with the eqlink12 plug-in installed and one DMS 1
// configured, as the tests that drive it through the device host need.
#pragma once

#include <CConfig.h>
#include <win32/com.h>
#include <win32/kernel.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace dms_install {

// The description "Devices/<name>.tdv" and the library beside it in folder
// (ending in '/'), the library registered; false on a failure. The DMS 1's
// eqlink12 unless told another build and its class id.
inline bool InstallPlugin(const std::string& folder, const char* libraryPath, const std::string& name = "eqlink12",
                          const std::string& clsid = "{A4AC9A7A-5C5F-11d3-9D4C-0050046ED4E6}") {
  std::filesystem::create_directories(folder + "Devices");
  FILE* f = std::fopen((folder + "Devices/" + name + ".tdv").c_str(), "w");
  if (!f) return false;
  std::fputs(("clsid " + clsid + "\nfile " + name + ".dll\nreg\n").c_str(), f);
  std::fclose(f);
  const std::string library = folder + "Devices/" + name + ".so";
  std::filesystem::create_symlink(libraryPath, library);
  HMODULE module = LoadLibrary(library.c_str());
  if (!module) return false;
  auto reg = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
  const bool registered = reg && reg() == S_OK;
  FreeLibrary(module);
  return registered;
}

// One configured DMS 1 "Rack" on MIDI 1 with the output channels "Left Top" and "Right Top".
inline void ConfigureRack(CConfig& config) {
  config.SetCfgStr("ExternalDevices\\Device0", "type", "Rediri Zeviza Vizuv DMS 1");
  config.SetCfgStr("ExternalDevices\\Device0", "cfg", "MIDI 1, 3way");
  const struct {
    const char* name;
    int id, flags;
  } channels[] = {{"Rack", 255, 0}, {"Left Top", 0, 1}, {"Right Top", 1, 1}};
  for (int i = 0; i < 3; ++i) {
    const std::string key = "ExternalDevices\\Device0\\MinorDevices\\Channel" + std::to_string(i);
    config.SetCfgStr(key.c_str(), "name", channels[i].name);
    config.SetCfgInt(key.c_str(), "device", channels[i].id);
    config.SetCfgInt(key.c_str(), "flags", channels[i].flags);
  }
}

}  // namespace dms_install
