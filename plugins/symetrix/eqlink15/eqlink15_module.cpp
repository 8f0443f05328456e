// The eqlink15 library's table: its class id, names and device object.
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {symetrix::kClassId, symetrix::kIdentity, &plugin::MakeDevice<CMyeq>};
