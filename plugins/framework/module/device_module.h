// What a device plug-in's library states of itself, once per build: the class
// id it serves, its names, which name the registry's description carries and
// how its device object is made. The library's application object and its COM
// entry points are one shared source (device_module.cpp, which a plug-in lists
// among its sources as ${PLUGIN_DEVICE_MODULE}); it reads this table and takes
// the library's own file name from the build (PLUGIN_BUILD_NAME ".dll").
//
//   const plugin::DeviceModule plugin::kDeviceModule = {kClassId, kIdentity, &plugin::MakeDevice<CMyeq>};
#pragma once

#include <afx/ModuleState.h>
#include <plugins/eq_device.h>
#include <win32/com_core.h>

#include <new>

#include "device_object.h"

namespace plugin {

// Which of the device's names follows "Tessra EQ for " in the registry.
enum class RegistryName { kLongName, kShortName };

// Every member is a constant (an address or a literal), so that the table is
// ready before any object of the library is built: the application object
// reads the short name while the library is loaded.
struct DeviceModule {
  const CLSID& classId;
  const DeviceIdentity& names;
  IUnknown* (*create)();
  RegistryName registryName = RegistryName::kLongName;
};

// A new device object with no references yet (null when out of memory), made with the
// state of the library this is compiled into current: the device belongs to that library.
template <class Device>
IUnknown* MakeDevice() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return static_cast<IEqDevice*>(new (std::nothrow) Device);
}

// The build's table, defined once by each library.
extern const DeviceModule kDeviceModule;

// The registry's description of the class: "Tessra EQ for " and the name the table chooses.
std::string DeviceModuleDescription(const DeviceModule& module);

}  // namespace plugin
