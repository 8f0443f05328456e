// A count of module unloads, for caches of what modules hold.
#pragma once

#include <win32/types.h>

// Changes whenever a module may be unmapped (before and after each unload
// that FreeLibrary makes): what is remembered about a module's code or
// constant data is good while it stays the same.
W32_API unsigned long W32ModuleUnloads();
