// The error of the last common dialog (CommDlgExtendedError), per thread.
#pragma once

#include <win32/types.h>

namespace w32c {
void SetCommonDialogError(DWORD code);
}
