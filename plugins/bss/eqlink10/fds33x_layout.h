// The program images of the FDS-336 (six outputs) and the FDS-334 (four).
#pragma once

#include <program_layout.h>

namespace dms {

extern const Layout kFds336Layout;
extern const Layout kFds334Layout;

}  // namespace dms
