// Declarations of windows, messages, timers, input, painting.
#pragma once

#include <win32/types.h>
