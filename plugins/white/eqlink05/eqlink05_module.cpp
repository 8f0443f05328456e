// The eqlink05 library's table: its class id, names and device object.
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {white::kClassId, white::kIdentity, &plugin::MakeDevice<CMyeq>};
