// Where a device's driver messages go: nowhere, a window, a thread or a function.
#pragma once

#include <win32/mm.h>

namespace w32mm {

struct DriverCallback {
  DWORD kind = CALLBACK_NULL;  // one of the CALLBACK_* kinds
  DWORD_PTR target = 0;        // window, thread id or function
  DWORD_PTR instance = 0;      // handed to a function callback
  HANDLE device = nullptr;     // the open device's handle (wParam / first argument)
};

// Checks the callback part of open flags: MMSYSERR_INVALFLAG for an unknown
// kind, MMSYSERR_NOTSUPPORTED for events, MMSYSERR_INVALPARAM for a window
// that does not exist or a null function.
MMRESULT CheckCallback(DWORD_PTR target, DWORD flags);

// Delivers one driver message (the MM_ form): a window gets it posted with
// wParam the device and lParam `param1`; a thread likewise; a function is
// called with the device, the message, the instance, param1 and param2.
void Notify(const DriverCallback &callback, UINT message, DWORD_PTR param1, DWORD_PTR param2);

}  // namespace w32mm
