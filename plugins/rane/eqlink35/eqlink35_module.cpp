// The eqlink35 library's table: its class id, names and device object.
#include <device_module.h>

#include "CMyeq.h"

namespace {
constexpr CLSID kClassId = {0x690C1065, 0x8765, 0x11d1, {0xB2, 0xE4, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
}  // namespace

const plugin::DeviceModule plugin::kDeviceModule = {kClassId, CMyeq::kIdentity, &plugin::MakeDevice<CMyeq>, plugin::RegistryName::kShortName};
