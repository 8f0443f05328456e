// Declarations of the UDP subset of sockets.
#pragma once

#include <win32/types.h>
