// The program image of the FDS-355: three inputs and an input sum, five
// outputs of 28 bytes (minor devices 1 to 5), lock words kept big-endian.
#pragma once

#include <program_layout.h>

namespace dms {

extern const Layout kFds355Layout;

}  // namespace dms
