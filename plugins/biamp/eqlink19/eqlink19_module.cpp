// The eqlink19 library's table: its class id, names and device object.
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {biamp::kClassId, biamp::kIdentity, &plugin::MakeDevice<CMyeq>};
