// The eqlink09 library's table: its class id, names and device object.
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {sabine::kClassId, sabine::kIdentity, &plugin::MakeDevice<CMyeq>};
