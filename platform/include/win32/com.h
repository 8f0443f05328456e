// Declarations of COM and automation.
#pragma once

#include <win32/types.h>
