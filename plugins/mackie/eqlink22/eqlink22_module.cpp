// The eqlink22 library's table: its class id, names and device object.
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {mackie::kClassId, mackie::kIdentity, &plugin::MakeDevice<CMyeq>};
