// The plug-in's names and class id.
#include "CMyeq.h"

namespace tc {

const plugin::DeviceIdentity kIdentity = {"t.c. electronic TC 1128", "TC1128", "4.0.5"};
const CLSID kClassId = {0x690C1061, 0x8765, 0x11d1, {0xB2, 0xE4, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

}  // namespace tc
