// The eqlink06 library's table: its class id, names and device object.
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {dp2xx::kClassId, dp2xx::kIdentity, &plugin::MakeDevice<CMyeq>};
