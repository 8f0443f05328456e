// The default button of a message box, for code that answers a box as the box would.
#pragma once

#include <win32/user.h>

// The answer of the default button of a box of this type (MB_OK ... MB_RETRYCANCEL with MB_DEFBUTTONn): the
// button MB_DEFBUTTONn names, the box's last where it has fewer buttons.
W32_API int W32MessageBoxDefaultAnswer(UINT type);
