/*
 * Hands the window code's failure codes to SetLastError, where GetLastError callers find them.
 */
#include "window.h"

#include <win32/kernel.h>

namespace w32u {
void SetError(DWORD code) { SetLastError(code); }
}  // namespace w32u
