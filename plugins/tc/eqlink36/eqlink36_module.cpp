// The eqlink36 library's table: its class id, names and device object.
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {tc::kClassId, tc::kIdentity, &plugin::MakeDevice<CMyeq>, plugin::RegistryName::kShortName};
