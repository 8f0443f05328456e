// The table of a build's library: its class id and names come from the build (kBuild).
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {jbl::kBuild.clsid, jbl::kBuild.names, &plugin::MakeDevice<CMyeq>};
