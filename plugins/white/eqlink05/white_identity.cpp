// The plug-in's names and class id.
#include "CMyeq.h"

namespace white {

const plugin::DeviceIdentity kIdentity = {"White eqlink05", "White", "4.0.3"};
const CLSID kClassId = {0xA4AC9A69, 0x5C5F, 0x11d3, {0x9D, 0x4C, 0x00, 0x50, 0x04, 0x6E, 0xD4, 0xE6}};

}  // namespace white
