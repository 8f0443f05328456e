// A number typed into a field, read as the dialog data exchange reads a float or double.
#pragma once

#include <win32/types.h>

// Whether text reads as one decimal number: the whole text, blanks around it allowed; no
// hexadecimal, nothing infinite. *value gets it.
W32_API BOOL AfxReadNumber(LPCTSTR text, double* value);
