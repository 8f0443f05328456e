// The eqlink11 library's table: its class id, names and device object.
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {eaw::kClassId, eaw::kIdentity, &plugin::MakeDevice<CMyeq>};
