// Delivering driver messages to windows, threads and functions.
#include "driver_callback.h"

#include <win32/user.h>

namespace w32mm {

MMRESULT CheckCallback(DWORD_PTR target, DWORD flags) {
  switch (flags & CALLBACK_TYPEMASK) {
    case CALLBACK_NULL:
      return MMSYSERR_NOERROR;
    case CALLBACK_WINDOW:
      // A null window means no callback, as documented.
      return target == 0 || IsWindow(reinterpret_cast<HWND>(target)) ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
    case CALLBACK_THREAD:
      return MMSYSERR_NOERROR;
    case CALLBACK_FUNCTION:
      return target != 0 ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
    case CALLBACK_EVENT:
      // Events are not among the kernel objects of this platform.
      return MMSYSERR_NOTSUPPORTED;
    default:
      return MMSYSERR_INVALFLAG;
  }
}

void Notify(const DriverCallback &callback, UINT message, DWORD_PTR param1, DWORD_PTR param2) {
  switch (callback.kind) {
    case CALLBACK_WINDOW:
      if (callback.target != 0)
        PostMessageA(reinterpret_cast<HWND>(callback.target), message, reinterpret_cast<WPARAM>(callback.device),
                     LPARAM(param1));
      break;
    case CALLBACK_THREAD:
      PostThreadMessageA(DWORD(callback.target), message, reinterpret_cast<WPARAM>(callback.device), LPARAM(param1));
      break;
    case CALLBACK_FUNCTION:
      reinterpret_cast<DRVCALLBACK>(callback.target)(callback.device, message, callback.instance, param1, param2);
      break;
    default:
      break;
  }
}

}  // namespace w32mm
