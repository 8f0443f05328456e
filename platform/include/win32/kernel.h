// Declarations of files, modules, memory, time, processes and errors.
#pragma once

#include <win32/types.h>
