// The table of a build's library: its class id and names come from the build (kBuild).
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {dms::kBuild.clsid, dms::kBuild.names, &plugin::MakeDevice<CMyeq>};
