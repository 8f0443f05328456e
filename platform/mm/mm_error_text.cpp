// Error texts shared by the wave and MIDI calls.
#include "mm_error_text.h"

#include <cstring>

namespace w32mm {
namespace {

// Finds a fixed English text for an error code and copies it into the caller's buffer. ErrorText
// asks the table of general codes first, then the wave or MIDI table that the family selects. A
// table answers null for a code it lacks, which lets the search go on or fail. The texts are
// string literals, so there is nothing to free and no shared state.
const char *SystemText(MMRESULT error) {
  switch (error) {
    case MMSYSERR_NOERROR: return "The command completed without an error.";
    case MMSYSERR_ERROR: return "An unspecified error occurred.";
    case MMSYSERR_BADDEVICEID: return "The device identifier is out of range.";
    case MMSYSERR_NOTENABLED: return "The driver is not enabled.";
    case MMSYSERR_ALLOCATED: return "The device is already in use by another application.";
    case MMSYSERR_INVALHANDLE: return "The device handle is not valid.";
    case MMSYSERR_NODRIVER: return "There is no driver for this device.";
    case MMSYSERR_NOMEM: return "There is not enough memory for this operation.";
    case MMSYSERR_NOTSUPPORTED: return "The device does not support this function.";
    case MMSYSERR_BADERRNUM: return "The error number does not exist.";
    case MMSYSERR_INVALFLAG: return "A flag that is not valid was given.";
    case MMSYSERR_INVALPARAM: return "A parameter that is not valid was given.";
    case MMSYSERR_HANDLEBUSY: return "The handle is in use by another thread.";
    default: return nullptr;
  }
}

const char *WaveText(MMRESULT error) {
  switch (error) {
    case WAVERR_BADFORMAT: return "The device does not support this wave format.";
    case WAVERR_STILLPLAYING: return "Buffers are still queued on the device.";
    case WAVERR_UNPREPARED: return "The wave buffer header has not been prepared.";
    case WAVERR_SYNC: return "The device is synchronous and cannot be opened without the synchronous flag.";
    default: return nullptr;
  }
}

const char *MidiText(MMRESULT error) {
  switch (error) {
    case MIDIERR_UNPREPARED: return "The MIDI buffer header has not been prepared.";
    case MIDIERR_STILLPLAYING: return "MIDI buffers are still queued on the device.";
    case MIDIERR_NOMAP: return "There is no MIDI map.";
    case MIDIERR_NOTREADY: return "The MIDI port is busy sending data.";
    case MIDIERR_NODEVICE: return "The MIDI device of the map is not present.";
    case MIDIERR_INVALIDSETUP: return "The MIDI setup is not valid.";
    case MIDIERR_BADOPENMODE: return "The operation is not available in this open mode.";
    case MIDIERR_DONT_CONTINUE: return "The driver declined to go on with the message.";
    default: return nullptr;
  }
}

}  // namespace

MMRESULT ErrorText(ErrorFamily family, MMRESULT error, LPSTR text, UINT size) {
  // This check must come first: size is unsigned, so size - 1 would wrap around for 0.
  if (text == nullptr || size == 0) return MMSYSERR_INVALPARAM;
  const char *t = SystemText(error);
  // The other family is not tried, so a MIDIERR_ code asked for as Wave ends as
  // MMSYSERR_BADERRNUM.
  if (t == nullptr) t = family == ErrorFamily::Wave ? WaveText(error) : MidiText(error);
  if (t == nullptr) {
    // Emptied so that a caller who ignores the result does not show old text.
    text[0] = '\0';
    return MMSYSERR_BADERRNUM;
  }
  // strncpy writes no terminator when the text is cut, so the last byte is set separately. With
  // size 4, "The device..." becomes "The", and this still counts as success. A larger buffer is
  // filled with zeros to its end, so size must not exceed the real capacity.
  std::strncpy(text, t, size - 1);
  text[size - 1] = '\0';
  return MMSYSERR_NOERROR;
}

}  // namespace w32mm
