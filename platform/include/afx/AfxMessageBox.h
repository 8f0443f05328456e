// Message boxes of the application: owned by the main window (its last
// active popup), titled with the application's name.
#pragma once

#include <win32/types.h>

W32_API int AfxMessageBox(LPCTSTR text, UINT type = 0, UINT helpId = 0);
// The text is string resource id of the current resource module.
W32_API int AfxMessageBox(UINT id, UINT type = 0, UINT helpId = static_cast<UINT>(-1));
