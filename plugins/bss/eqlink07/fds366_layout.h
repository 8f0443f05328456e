// The program image of the FDS-366: three inputs and an input sum, six
// outputs of 44 bytes, 16-bit fields that travel big-endian and are kept in
// host order.
#pragma once

#include <program_layout.h>

namespace dms {

extern const Layout kFds366Layout;

}  // namespace dms
