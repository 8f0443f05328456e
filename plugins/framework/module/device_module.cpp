// A device plug-in library's application object and its server entry points,
// built into every device library from its build's table (device_module.h).
#include "device_module.h"

#include <afx/CWinApp.h>
#include <module_data.h>
#include <single_class_server.h>

#include <string>

#ifndef PLUGIN_BUILD_NAME
#error "a device library is built with PLUGIN_BUILD_NAME, its file name without extension"
#endif

namespace {

// The class library's application object; nothing of its own to do.
class CEqDeviceApp : public CWinApp {
public:
  CEqDeviceApp() : CWinApp(plugin::kDeviceModule.names.shortName) {}
  // The library goes: what the framework kept for it goes too.
  ~CEqDeviceApp() override { plugin::ForgetModuleData(AfxGetStaticModuleState()); }
};

CEqDeviceApp theApp;

plugin::SingleClassServer& Server() {
  static plugin::SingleClassServer server(plugin::kDeviceModule.classId,
                                          plugin::DeviceModuleDescription(plugin::kDeviceModule),
                                          PLUGIN_BUILD_NAME ".dll", plugin::kDeviceModule.create);
  return server;
}

}  // namespace

std::string plugin::DeviceModuleDescription(const DeviceModule& module) {
  const bool shortName = module.registryName == RegistryName::kShortName;
  return std::string("Tessra EQ for ") + (shortName ? module.names.shortName : module.names.longName);
}

PLUGIN_COM_SERVER(Server())
