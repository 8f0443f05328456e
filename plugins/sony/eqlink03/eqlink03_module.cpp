// The eqlink03 library's table: its class id, names and device object.
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {sony::kClassId, sony::kIdentity, &plugin::MakeDevice<CMyeq>};
