// Declarations of wave, MIDI and mmio.
#pragma once

#include <win32/types.h>
