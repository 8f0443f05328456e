// The plug-in's names and class id.
#include "CMyeq.h"

namespace richmond {

const plugin::DeviceIdentity kIdentity = {"Richmond Sound Design eqlink30", "eqlink30", "4.0.4"};
const CLSID kClassId = {0xA4AC9A64, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}};

}  // namespace richmond
