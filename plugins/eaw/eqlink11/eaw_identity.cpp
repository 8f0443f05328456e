// The plug-in's names and class id.
#include "CMyeq.h"

namespace eaw {

const plugin::DeviceIdentity kIdentity = {"EAW eqlink11", "EAW", "4.0.5"};
const CLSID kClassId = {0xA4AC9A6C, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}};

}  // namespace eaw
