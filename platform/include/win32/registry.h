// Declarations of the registry.
#pragma once

#include <win32/types.h>
