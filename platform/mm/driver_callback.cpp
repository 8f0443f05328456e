// Delivering driver messages to windows, threads and functions.
#include "driver_callback.h"

#include <win32/user.h>

namespace w32mm {

// Only the callback type bits are looked at, so other open flags do not affect the result.
MMRESULT CheckCallback(DWORD_PTR target, DWORD flags) {
  switch (flags & CALLBACK_TYPEMASK) {
    case CALLBACK_NULL:
      return MMSYSERR_NOERROR;
    case CALLBACK_WINDOW:
      // A null window means no callback, as documented.
      return target == 0 || IsWindow(reinterpret_cast<HWND>(target)) ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
    // The thread id is accepted unchecked.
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

namespace {

// Calls a function callback through the procedure type of its device.
template <typename DeviceHandle>
void CallProcedure(const DriverCallback &callback, UINT message, DWORD_PTR param1, DWORD_PTR param2) {
  using Procedure = void(CALLBACK *)(DeviceHandle, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);
  // The instance goes between the message and the two parameters. The target must really have this
  // signature, as the cast cannot check it.
  reinterpret_cast<Procedure>(callback.target)(static_cast<DeviceHandle>(callback.device), message,
                                               callback.instance, param1, param2);
}

}  // namespace

// Copies the arguments without checking them; CheckCallback is the separate step that rejects a
// bad target. The masked flags become the kind that Notify switches on.
DriverCallback MakeCallback(DeviceKind deviceKind, HANDLE device, DWORD_PTR target, DWORD_PTR instance, DWORD flags) {
  DriverCallback callback;
  callback.kind = flags & CALLBACK_TYPEMASK;
  callback.target = target;
  callback.instance = instance;
  callback.device = device;
  callback.deviceKind = deviceKind;
  return callback;
}

// Windows and threads get the message queued, and Notify does not wait for it to be handled. A
// function runs on the calling thread before Notify returns, so locks the caller holds stay held
// during it. Only functions receive param2.
void Notify(const DriverCallback &callback, UINT message, DWORD_PTR param1, DWORD_PTR param2) {
  switch (callback.kind) {
    case CALLBACK_WINDOW:
      // CheckCallback accepts a null window, and in Win32 posting to a null window would put the
      // message in the calling thread's own queue.
      if (callback.target != 0)
        PostMessageA(reinterpret_cast<HWND>(callback.target), message, reinterpret_cast<WPARAM>(callback.device),
                     LPARAM(param1));
      break;
    case CALLBACK_THREAD:
      PostThreadMessageA(DWORD(callback.target), message, reinterpret_cast<WPARAM>(callback.device), LPARAM(param1));
      break;
    case CALLBACK_FUNCTION:
      switch (callback.deviceKind) {
        case DeviceKind::WaveIn: CallProcedure<HWAVEIN>(callback, message, param1, param2); break;
        case DeviceKind::WaveOut: CallProcedure<HWAVEOUT>(callback, message, param1, param2); break;
        case DeviceKind::MidiIn: CallProcedure<HMIDIIN>(callback, message, param1, param2); break;
        case DeviceKind::MidiOut: CallProcedure<HMIDIOUT>(callback, message, param1, param2); break;
      }
      break;
    // CALLBACK_NULL ends here, and so would an event kind: nothing is delivered.
    default:
      break;
  }
}

}  // namespace w32mm
