// Declarations of resources embedded in modules.
#pragma once

#include <win32/types.h>
