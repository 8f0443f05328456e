// Whether a serial port's name still leads to the line it holds.
#pragma once

#include <win32/types.h>

// Whether the port name a port was opened by ("COMn") now leads to another device than the one the
// handle holds: its entry under SERIALCOMM, or a link on the way, re-pointed. FALSE while it leads to
// the same device or to nothing, and with ERROR_INVALID_HANDLE for a handle that is no port.
W32_API BOOL W32CommNameMoved(HANDLE file);
