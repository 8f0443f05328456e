// Declarations of serial ports.
#pragma once

#include <win32/types.h>
