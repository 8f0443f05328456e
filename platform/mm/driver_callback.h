// Where a device's driver messages go: nowhere, a window, a thread or a function.
#pragma once

#include <win32/mm.h>

namespace w32mm {

// Which kind of device a callback serves: a function callback is called with
// that device's own handle type (the documented waveInProc, waveOutProc,
// MidiInProc and MidiOutProc signatures).
enum class DeviceKind { WaveIn, WaveOut, MidiIn, MidiOut };

struct DriverCallback {
  DWORD kind = CALLBACK_NULL;  // one of the CALLBACK_* kinds
  DWORD_PTR target = 0;        // window, thread id or function
  DWORD_PTR instance = 0;      // handed to a function callback
  HANDLE device = nullptr;     // the open device's handle (wParam / first argument)
  DeviceKind deviceKind = DeviceKind::WaveOut;  // set by MakeCallback
};

// The callback of a device being opened, from the open call's arguments.
DriverCallback MakeCallback(DeviceKind deviceKind, HANDLE device, DWORD_PTR target, DWORD_PTR instance, DWORD flags);

// Checks the callback part of open flags: MMSYSERR_INVALFLAG for an unknown
// kind, MMSYSERR_NOTSUPPORTED for events, MMSYSERR_INVALPARAM for a window
// that does not exist or a null function.
MMRESULT CheckCallback(DWORD_PTR target, DWORD flags);

// Delivers one driver message (the MM_ form): a window gets it posted with
// wParam the device and lParam `param1`; a thread likewise; a function is
// called through the type of its device's procedure with the device, the
// message, the instance, param1 and param2.
void Notify(const DriverCallback &callback, UINT message, DWORD_PTR param1, DWORD_PTR param2);

}  // namespace w32mm
