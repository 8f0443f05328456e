// The eqlink04 library's table: its class id, names and device object.
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {ramsa::kClassId, ramsa::kIdentity, &plugin::MakeDevice<CMyeq>};
