// midiIn* and midiOut*: device lists, opening and closing, short and long messages, input buffers.
#include <cstring>
#include <type_traits>

#include "handle_table.h"
#include "midi_device.h"
#include "mm_error_text.h"

namespace w32mm {
namespace {

// Implements the midiIn and midiOut calls as a layer that turns handles into shared entries and
// passes the work to devices and streams. Opening puts an entry in a handle table, later calls
// look it up there, and closing removes it; the shared pointer a call has found keeps the entry
// alive until that call returns. Input buffers, starting and stopping are left to the entry's
// stream, while output tracks its running status here and sends under the entry's mutex.
struct OpenMidiIn {
  std::shared_ptr<MidiInDevice> device;
  std::shared_ptr<MidiInStream> stream;
};

struct OpenMidiOut {
  std::shared_ptr<MidiOutDevice> device;
  DriverCallback callback;
  std::mutex mutex;         // one message at a time, deliveries in order
  // The last channel status accepted, 0 when a short message must bring its own; used under the
  // mutex.
  uint8_t runningStatus = 0;
};

// The tables live until the process ends: a port may be closed by an object
// destroyed at exit, after every static made later than it.
HandleTable<OpenMidiIn> &InHandles() {
  static auto *table = new HandleTable<OpenMidiIn>(0x3D100000);
  return *table;
}

HandleTable<OpenMidiOut> &OutHandles() {
  static auto *table = new HandleTable<OpenMidiOut>(0x3D200000);
  return *table;
}

// Clearing the whole field and copying at most MAXPNAMELEN - 1 characters keeps the name
// terminated; a longer one is cut.
void FillName(CHAR *name, const std::string &text) {
  std::memset(name, 0, MAXPNAMELEN);
  std::strncpy(name, text.c_str(), MAXPNAMELEN - 1);
}

// An id past the end gives a null pointer, which the callers report as MMSYSERR_BADDEVICEID. The
// element is returned by value, so the device outlives a temporary list.
template <typename List>
auto Pick(const List &list, UINT_PTR id) -> typename List::value_type {
  return id < list.size() ? list[id] : nullptr;
}

// A null data pointer passes only with a zero length, and a size above that of MIDIHDR is
// accepted.
MMRESULT CheckHeader(const MIDIHDR *header, UINT size) {
  if (header == nullptr || size < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
  if (header->lpData == nullptr && header->dwBufferLength > 0) return MMSYSERR_INVALPARAM;
  return MMSYSERR_NOERROR;
}

}  // namespace
}  // namespace w32mm

using namespace w32mm;

UINT midiInGetNumDevs(void) { return UINT(MidiInDevices(true).size()); }
UINT midiOutGetNumDevs(void) { return UINT(MidiOutDevices(true).size()); }

MMRESULT midiInGetDevCapsA(UINT_PTR id, LPMIDIINCAPS caps, UINT size) {
  if (caps == nullptr) return MMSYSERR_INVALPARAM;
  std::shared_ptr<MidiInDevice> device;
  // The id may be an open handle cast to an integer, so the table is tried before the id is taken
  // as an index.
  if (auto open = InHandles().Find(reinterpret_cast<void *>(id)))
    device = open->device;
  else
    device = Pick(MidiInDevices(false), id);
  if (!device) return MMSYSERR_BADDEVICEID;
  MIDIINCAPS full{};
  full.wMid = 1;
  full.wPid = 3;
  full.vDriverVersion = 0x0100;
  FillName(full.szPname, device->Name());
  // A caller with a smaller structure gets just the leading bytes; a larger one is filled only up
  // to the size known here.
  std::memcpy(caps, &full, std::min<size_t>(size, sizeof full));
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutGetDevCapsA(UINT_PTR id, LPMIDIOUTCAPS caps, UINT size) {
  if (caps == nullptr) return MMSYSERR_INVALPARAM;
  std::shared_ptr<MidiOutDevice> device;
  if (auto open = OutHandles().Find(reinterpret_cast<void *>(id)))
    device = open->device;
  else
    device = Pick(MidiOutDevices(false), id);
  if (!device) return MMSYSERR_BADDEVICEID;
  MIDIOUTCAPS full{};
  full.wMid = 1;
  full.wPid = 4;
  full.vDriverVersion = 0x0100;
  FillName(full.szPname, device->Name());
  full.wTechnology = MOD_MIDIPORT;
  // One bit for each of the 16 MIDI channels.
  full.wChannelMask = 0xFFFF;
  std::memcpy(caps, &full, std::min<size_t>(size, sizeof full));
  return MMSYSERR_NOERROR;
}

MMRESULT midiInOpen(LPHMIDIIN handle, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) {
  if (handle == nullptr) return MMSYSERR_INVALPARAM;
  MMRESULT r = CheckCallback(callback, flags);
  if (r != MMSYSERR_NOERROR) return r;
  auto device = Pick(MidiInDevices(false), id);
  if (!device) return MMSYSERR_BADDEVICEID;
  // The handle value is reserved first because the stream is built with the callback that carries
  // it. The table gets its entry only after Attach succeeds, so a refused open leaves none.
  DriverCallback cb = MakeCallback(DeviceKind::MidiIn, InHandles().Reserve(), callback, instance, flags);
  auto stream = std::make_shared<MidiInStream>(cb);
  r = device->Attach(stream);
  if (r != MMSYSERR_NOERROR) return r;
  InHandles().Insert(cb.device, std::make_shared<OpenMidiIn>(OpenMidiIn{device, stream}));
  *handle = static_cast<HMIDIIN>(cb.device);
  // Comes after the insertion and the store to the caller's handle, so whoever reacts to the
  // message can already use that handle.
  stream->Announce(MM_MIM_OPEN);
  return MMSYSERR_NOERROR;
}

MMRESULT midiInClose(HMIDIIN handle) {
  auto open = InHandles().Find(handle);
  if (!open) return MMSYSERR_INVALHANDLE;
  // Refused before anything changes: with buffers still queued the handle stays open and the
  // stream attached.
  if (open->stream->HasQueued()) return MIDIERR_STILLPLAYING;
  open->device->Detach(open->stream.get());
  open->stream->Stop();
  InHandles().Remove(handle);
  // The entry has left the table by now, but `open` still holds the stream, so the close message
  // can be sent through it.
  open->stream->Announce(MM_MIM_CLOSE);
  return MMSYSERR_NOERROR;
}

MMRESULT midiInPrepareHeader(HMIDIIN handle, LPMIDIHDR header, UINT size) {
  auto open = InHandles().Find(handle);
  if (!open) return MMSYSERR_INVALHANDLE;
  MMRESULT r = CheckHeader(header, size);
  return r != MMSYSERR_NOERROR ? r : open->stream->Prepare(header);
}

MMRESULT midiInUnprepareHeader(HMIDIIN handle, LPMIDIHDR header, UINT size) {
  auto open = InHandles().Find(handle);
  if (!open) return MMSYSERR_INVALHANDLE;
  if (header == nullptr || size < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
  return open->stream->Unprepare(header);
}

MMRESULT midiInAddBuffer(HMIDIIN handle, LPMIDIHDR header, UINT size) {
  auto open = InHandles().Find(handle);
  if (!open) return MMSYSERR_INVALHANDLE;
  if (header == nullptr || size < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
  return open->stream->AddBuffer(header);
}

MMRESULT midiInStart(HMIDIIN handle) {
  auto open = InHandles().Find(handle);
  return open ? open->stream->Start() : MMSYSERR_INVALHANDLE;
}

MMRESULT midiInStop(HMIDIIN handle) {
  auto open = InHandles().Find(handle);
  return open ? open->stream->Stop() : MMSYSERR_INVALHANDLE;
}

MMRESULT midiInReset(HMIDIIN handle) {
  auto open = InHandles().Find(handle);
  return open ? open->stream->Reset() : MMSYSERR_INVALHANDLE;
}

MMRESULT midiOutOpen(LPHMIDIOUT handle, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) {
  if (handle == nullptr) return MMSYSERR_INVALPARAM;
  MMRESULT r = CheckCallback(callback, flags);
  if (r != MMSYSERR_NOERROR) return r;
  auto devices = MidiOutDevices(false);
  // The mapper sends to the first port.
  auto device = id == MIDI_MAPPER ? Pick(devices, 0) : Pick(devices, id);
  if (!device) return MMSYSERR_BADDEVICEID;
  // The port is opened before a handle is reserved, so a failure returns with nothing to undo.
  r = device->Open();
  if (r != MMSYSERR_NOERROR) return r;
  auto open = std::make_shared<OpenMidiOut>();
  open->device = device;
  open->callback = MakeCallback(DeviceKind::MidiOut, OutHandles().Reserve(), callback, instance, flags);
  OutHandles().Insert(open->callback.device, open);
  *handle = static_cast<HMIDIOUT>(open->callback.device);
  Notify(open->callback, MM_MOM_OPEN, 0, 0);
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT handle) {
  auto open = OutHandles().Find(handle);
  if (!open) return MMSYSERR_INVALHANDLE;
  // Waits for a message being sent on this handle to finish before the port closes. `open` is
  // declared ahead of the lock and so destroyed after it, which keeps the mutex alive past Remove.
  std::lock_guard<std::mutex> lock(open->mutex);
  OutHandles().Remove(handle);
  open->device->Close();
  Notify(open->callback, MM_MOM_CLOSE, 0, 0);
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message) {
  auto open = OutHandles().Find(handle);
  if (!open) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::mutex> lock(open->mutex);
  // The status sits in the low byte: 0x00643C90 unpacks to 90 3C 64.
  uint8_t bytes[3] = {uint8_t(message), uint8_t(message >> 8), uint8_t(message >> 16)};
  const uint8_t *start = bytes;
  uint8_t status = bytes[0];
  if (status < 0x80) {
    // Running status: the message holds only data bytes.
    if (open->runningStatus == 0) return MMSYSERR_INVALPARAM;
    // The data bytes move up from the last one, so none is overwritten before it is copied. After
    // a 0x90 message, 0x0000643C becomes 90 3C 64.
    status = open->runningStatus;
    bytes[2] = bytes[1];
    bytes[1] = bytes[0];
    bytes[0] = status;
  }
  const int data = MidiDataBytes(status);
  if (data < 0) return MMSYSERR_INVALPARAM;  // system exclusive goes through midiOutLongMsg
  // A channel status is remembered, a system common one clears the memory, and a real-time one
  // (0xF8 and up) leaves it alone, so a clock byte between two notes does not interrupt running
  // status.
  open->runningStatus = status < 0xF0 ? status : (status < 0xF8 ? 0 : open->runningStatus);
  return open->device->Send(start, size_t(1 + data));
}

MMRESULT midiOutPrepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT size) {
  if (!OutHandles().Find(handle)) return MMSYSERR_INVALHANDLE;
  MMRESULT r = CheckHeader(header, size);
  if (r != MMSYSERR_NOERROR) return r;
  // Preparing a header twice changes nothing; on the first time the assignment also wipes any
  // other flags the caller left in it.
  if (!(header->dwFlags & MHDR_PREPARED)) header->dwFlags = MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT size) {
  if (!OutHandles().Find(handle)) return MMSYSERR_INVALHANDLE;
  if (header == nullptr || size < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
  if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  header->dwFlags &= ~DWORD(MHDR_PREPARED);
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutLongMsg(HMIDIOUT handle, LPMIDIHDR header, UINT size) {
  auto open = OutHandles().Find(handle);
  if (!open) return MMSYSERR_INVALHANDLE;
  if (header == nullptr || size < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
  if (!(header->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
  if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  std::lock_guard<std::mutex> lock(open->mutex);
  // MHDR_INQUEUE is set only around the send, and MHDR_DONE replaces it whatever Send returns; the
  // done message below goes out only on success.
  header->dwFlags = (header->dwFlags & ~DWORD(MHDR_DONE)) | MHDR_INQUEUE;
  MMRESULT r = open->device->Send(reinterpret_cast<const uint8_t *>(header->lpData), header->dwBufferLength);
  header->dwFlags = (header->dwFlags & ~DWORD(MHDR_INQUEUE)) | MHDR_DONE;
  // The buffer may have held any status bytes, so the remembered one may no longer match the
  // receiver's; the next short message must bring its own.
  open->runningStatus = 0;
  if (r == MMSYSERR_NOERROR) Notify(open->callback, MM_MOM_DONE, reinterpret_cast<DWORD_PTR>(header), 0);
  return r;
}

MMRESULT midiOutReset(HMIDIOUT handle) {
  auto open = OutHandles().Find(handle);
  if (!open) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::mutex> lock(open->mutex);
  for (uint8_t channel = 0; channel < 16; ++channel) {
    // Control change 123 is All Notes Off; the status runs from 0xB0 to 0xBF over the channels.
    const uint8_t allNotesOff[3] = {uint8_t(0xB0 | channel), 123, 0};
    MMRESULT r = open->device->Send(allNotesOff, 3);
    if (r != MMSYSERR_NOERROR) return r;
  }
  // The last status sent was 0xBF, so data bytes alone must not be paired with the status from
  // before the reset.
  open->runningStatus = 0;
  return MMSYSERR_NOERROR;
}

// Input and output use the same family of texts, so a code reads alike from either call.
MMRESULT midiInGetErrorTextA(MMRESULT error, LPSTR text, UINT size) {
  return ErrorText(ErrorFamily::Midi, error, text, size);
}
MMRESULT midiOutGetErrorTextA(MMRESULT error, LPSTR text, UINT size) {
  return ErrorText(ErrorFamily::Midi, error, text, size);
}
