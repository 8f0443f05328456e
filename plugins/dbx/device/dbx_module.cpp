// The table of a build's library: its class id and names come from the build (kBuild).
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {dbx::kBuild.clsid, dbx::kBuild.names, &plugin::MakeDevice<CMyeq>};
