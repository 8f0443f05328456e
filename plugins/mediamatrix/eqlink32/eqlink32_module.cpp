// The eqlink32 library's table: its class id, names and device object.
#include <device_module.h>

#include "CMyeq.h"

const plugin::DeviceModule plugin::kDeviceModule = {mm::kClassId, mm::kIdentity, &plugin::MakeDevice<CMyeq>, plugin::RegistryName::kShortName};
