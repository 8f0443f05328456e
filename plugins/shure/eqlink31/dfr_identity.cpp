// The plug-in's names and class id.
#include "CMyeq.h"

namespace dfr {

const plugin::DeviceIdentity kIdentity = {"Shure DFR11EQ", "DFR11EQ", "4.0.7"};
const CLSID kClassId = {0x690C1062, 0x8765, 0x11d1, {0xB2, 0xE4, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

}  // namespace dfr
