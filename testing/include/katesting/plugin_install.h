// A device plug-in installed into a program folder and a device configured
// in the program's settings, as the tests that drive plug-ins through the
// program's device host need.
#pragma once

#include <CConfig.h>

#include <initializer_list>
#include <string>

namespace katesting {

// The description "Devices/<name>.tdv" (class id clsid) and the library at
// libraryPath beside it in folder (ending in '/'), the library registered;
// false on a failure.
bool InstallPlugin(const std::string& folder, const char* libraryPath, const std::string& name,
                   const std::string& clsid);

// A built plug-in: its library's path, its file name in Devices/, its class
// id and its type (the plug-in's long name, as devices are configured).
struct PluginBuild {
  const char* path;
  const char* file;
  const char* clsid;
  const char* type;
};

// A channel of a configured device: its name, minor device id (255: the device itself) and flags.
struct HostChannel {
  const char* name;
  int id, flags;
};
// Configured device number index of the host's settings: its type (the plug-in's long name), its
// configuration text and its channels, the device's own entry first.
void ConfigureDevice(CConfig& config, const char* type, const char* portText,
                     std::initializer_list<HostChannel> channels, int index = 0);

}  // namespace katesting
