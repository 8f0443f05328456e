// The eqlink30 library's table: its class id, names and device object.
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {richmond::kClassId, richmond::kIdentity, &plugin::MakeDevice<CMyeq>};
