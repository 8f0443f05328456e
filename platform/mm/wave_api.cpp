// waveIn* and waveOut*: device lists, opening and closing, buffers and positions.
#include <cstring>
#include <type_traits>

#include <tqlog.h>

#include "handle_table.h"
#include "mm_error_text.h"
#include "wave_device.h"

namespace w32mm {
namespace {

// Carries out the waveIn* and waveOut* calls on WaveDevice and WaveStream objects, with one shared
// body per operation and `input` giving the direction. Open checks its arguments, picks a device,
// attaches a new stream to it and files the pair in the handle table. Later calls look the handle
// up there and refuse it when the stream runs in the other direction. Close undoes this in a fixed
// order, and only when no buffer is queued. The entry points at the end supply the direction and
// the operation.
struct OpenWave {
  std::shared_ptr<WaveDevice> device;
  std::shared_ptr<WaveStream> stream;
};

// Lives until the process ends: a device may be closed by an object destroyed
// at exit, after every static made later than it.
HandleTable<OpenWave> &Handles() {
  static auto *table = new HandleTable<OpenWave>(0x57A00000);
  return *table;
}

// The returned pointer shares ownership, so the stream outlives the caller's use of it even if
// another thread closes the handle meanwhile.
std::shared_ptr<WaveStream> StreamOf(const void *handle, bool input) {
  auto open = Handles().Find(handle);
  if (!open || open->stream->IsInput() != input) return nullptr;
  return open->stream;
}

// A device by number, or the device of an open handle of the same direction.
std::shared_ptr<WaveDevice> DeviceOf(UINT_PTR id, bool input) {
  // The handle table is asked before the number is tried. A handle of the wrong direction gives
  // null here and is not tried as a device number.
  if (auto open = Handles().Find(reinterpret_cast<void *>(id)))
    return open->stream->IsInput() == input ? open->device : nullptr;
  auto devices = WaveDevices(input, false);
  return id < devices.size() ? devices[id] : nullptr;
}

// Clearing first and copying at most MAXPNAMELEN - 1 characters leaves a zero at the end: strncpy
// writes no terminator when the text is too long.
void FillName(CHAR *name, const std::string &text) {
  std::memset(name, 0, MAXPNAMELEN);
  std::strncpy(name, text.c_str(), MAXPNAMELEN - 1);
}

MMRESULT Open(bool input, void **handle, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
              DWORD_PTR instance, DWORD flags) {
  if (format == nullptr) return MMSYSERR_INVALPARAM;
  const bool query = (flags & WAVE_FORMAT_QUERY) != 0;
  // A query opens nothing, so it may come without a place for the handle, and its callback is not
  // checked.
  if (handle == nullptr && !query) return MMSYSERR_INVALPARAM;
  if (!query) {
    MMRESULT r = CheckCallback(callback, flags);
    if (r != MMSYSERR_NOERROR) return r;
  }
  PcmFormat pcm;
  MMRESULT r = ReadWaveFormat(format, &pcm);
  if (r != MMSYSERR_NOERROR) return r;

  auto devices = WaveDevices(input, false);
  std::shared_ptr<WaveDevice> device;
  if (deviceId == WAVE_MAPPER) {
    // The mapper takes the first device that can play or record the format.
    for (auto &d : devices)
      if (d->Supports(pcm) == MMSYSERR_NOERROR) {
        // Only the format decides the choice. If Attach then fails on this device, Open returns
        // that error and does not try the next one.
        device = d;
        break;
      }
    if (!device) return WAVERR_BADFORMAT;
  } else {
    // The number indexes the stored list, which was not refreshed for this call, so it means the
    // same device as at the last listing.
    if (deviceId >= devices.size()) return MMSYSERR_BADDEVICEID;
    device = devices[deviceId];
    r = device->Supports(pcm);
    if (r != MMSYSERR_NOERROR) return r;
  }
  // A query ends here, before a handle is reserved or a device touched.
  if (query) return MMSYSERR_NOERROR;

  // The handle is reserved before the stream exists because the stream's callback record carries
  // it. The same value, cb.device, becomes the table key below.
  DriverCallback cb = MakeCallback(input ? DeviceKind::WaveIn : DeviceKind::WaveOut, Handles().Reserve(), callback,
                                   instance, flags);
  auto stream = std::make_shared<WaveStream>(input, pcm, cb);
  // Attaching comes before Insert, so a failed open leaves no table entry and does not write
  // *handle.
  r = device->Attach(stream);
  if (r != MMSYSERR_NOERROR) {
    _log(1, "%s: device %u would not open (%u)\n", input ? "waveInOpen" : "waveOutOpen", deviceId, r);
    return r;
  }
  Handles().Insert(cb.device, std::make_shared<OpenWave>(OpenWave{device, stream}));
  *handle = cb.device;
  // Announced last, so that a callback which uses the handle at once finds it in the table and in
  // the caller's variable.
  stream->Announce(input ? MM_WIM_OPEN : MM_WOM_OPEN);
  return MMSYSERR_NOERROR;
}

MMRESULT Close(bool input, const void *handle) {
  auto open = Handles().Find(handle);
  if (!open || open->stream->IsInput() != input) return MMSYSERR_INVALHANDLE;
  // Nothing has been changed yet at this point: a refused close leaves the stream open and
  // running.
  if (open->stream->HasQueued()) return WAVERR_STILLPLAYING;
  // Detach comes first because no buffer completes after it returns, so the close message cannot
  // be followed by a buffer message. Announce runs after the entry has left the table, so `open`
  // has to keep the stream alive until then.
  open->device->Detach(open->stream.get());
  open->stream->Shutdown();
  Handles().Remove(handle);
  open->stream->Announce(input ? MM_WIM_CLOSE : MM_WOM_CLOSE);
  return MMSYSERR_NOERROR;
}

enum class HeaderCall { Prepare, Unprepare, Queue };

// The checks shared by the header calls of both directions: the handle first, then the header. A
// `size` larger than WAVEHDR is accepted.
MMRESULT OnHeader(bool input, const void *handle, WAVEHDR *header, UINT size, HeaderCall call) {
  auto stream = StreamOf(handle, input);
  if (!stream) return MMSYSERR_INVALHANDLE;
  if (header == nullptr || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  switch (call) {
    case HeaderCall::Prepare:
      // A null data pointer is accepted for an empty buffer only.
      if (header->lpData == nullptr && header->dwBufferLength > 0) return MMSYSERR_INVALPARAM;
      return stream->Prepare(header);
    case HeaderCall::Unprepare:
      return stream->Unprepare(header);
    case HeaderCall::Queue:
      return stream->Queue(header);
  }
  return MMSYSERR_ERROR;
}

// Takes the stream method as a member pointer, so the calls without arguments share one handle
// check.
MMRESULT Control(bool input, const void *handle, MMRESULT (WaveStream::*call)()) {
  auto stream = StreamOf(handle, input);
  if (!stream) return MMSYSERR_INVALHANDLE;
  return (stream.get()->*call)();
}

// Derives the position from the bytes the stream has done. `wType` is read and may be rewritten,
// so the caller must look at it again before reading the union.
MMRESULT Position(bool input, const void *handle, LPMMTIME time, UINT size) {
  auto stream = StreamOf(handle, input);
  if (!stream) return MMSYSERR_INVALHANDLE;
  if (time == nullptr || size < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
  const uint64_t bytes = stream->BytesDone();
  const PcmFormat &f = stream->Format();
  switch (time->wType) {
    case TIME_SAMPLES:
      // A sample here is a whole frame: 17640 bytes of 16-bit stereo (block align 4) are 4410
      // samples. The block align cannot be zero, since ReadWaveFormat refuses such a format.
      time->u.sample = DWORD(bytes / f.blockAlign);
      break;
    case TIME_MS:
      // Multiplying before dividing by the rate keeps the milliseconds: 4410 frames at 44100 Hz
      // give 4410000 / 44100 = 100. The product is 64-bit, and only the result is cut to a DWORD.
      time->u.ms = DWORD(bytes / f.blockAlign * 1000 / f.rate);
      break;
    default:
      // Other kinds are not kept: the answer comes in bytes, as documented.
      time->wType = TIME_BYTES;
      time->u.cb = DWORD(bytes);
      break;
  }
  return MMSYSERR_NOERROR;
}

// One body for both caps records, which share every field set here except dwSupport.
template <typename Caps>
MMRESULT FillCaps(bool input, UINT_PTR id, Caps *caps, UINT size) {
  if (caps == nullptr) return MMSYSERR_INVALPARAM;
  std::shared_ptr<WaveDevice> device;
  // WAVE_MAPPER is a 32-bit -1, which differs from UINT_PTR(-1) in a 64-bit build, so both
  // spellings are taken. The mapper reports the formats and channels of the first device under its
  // own name.
  if (id == WAVE_MAPPER || id == UINT_PTR(-1)) {
    auto devices = WaveDevices(input, false);
    if (devices.empty()) return MMSYSERR_BADDEVICEID;
    device = devices[0];
  } else {
    device = DeviceOf(id, input);
  }
  // DeviceOf gives null for two reasons, told apart here: an open handle of the other direction,
  // or a value that is neither a handle nor a listed number.
  if (!device) return Handles().Find(reinterpret_cast<void *>(id)) ? MMSYSERR_INVALHANDLE : MMSYSERR_BADDEVICEID;
  Caps full{};
  full.wMid = 1;
  full.wPid = input ? 1 : 2;
  full.vDriverVersion = 0x0100;
  FillName(full.szPname, id == WAVE_MAPPER || id == UINT_PTR(-1) ? "Wave mapper" : device->Name());
  full.dwFormats = StandardFormatsOf(*device);
  full.wChannels = device->Channels();
  // Must be `if constexpr`: WAVEINCAPS has no dwSupport, so an ordinary `if` would not compile for
  // it.
  if constexpr (std::is_same_v<Caps, WAVEOUTCAPS>) full.dwSupport = WAVECAPS_SAMPLEACCURATE;
  // A short record gets the part that fits, as documented.
  std::memcpy(caps, &full, std::min<size_t>(size, sizeof(Caps)));
  return MMSYSERR_NOERROR;
}

}  // namespace
}  // namespace w32mm

using namespace w32mm;

// Counting the devices is what refreshes the list; the other calls here use the stored one. Device
// numbers can therefore change meaning after this call.
UINT waveInGetNumDevs(void) { return UINT(WaveDevices(true, true).size()); }
UINT waveOutGetNumDevs(void) { return UINT(WaveDevices(false, true).size()); }

MMRESULT waveInGetDevCapsA(UINT_PTR id, LPWAVEINCAPS caps, UINT size) { return FillCaps(true, id, caps, size); }
MMRESULT waveOutGetDevCapsA(UINT_PTR id, LPWAVEOUTCAPS caps, UINT size) { return FillCaps(false, id, caps, size); }

MMRESULT waveInOpen(LPHWAVEIN handle, UINT id, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR instance,
                    DWORD flags) {
  return Open(true, reinterpret_cast<void **>(handle), id, format, callback, instance, flags);
}
MMRESULT waveOutOpen(LPHWAVEOUT handle, UINT id, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR instance,
                     DWORD flags) {
  return Open(false, reinterpret_cast<void **>(handle), id, format, callback, instance, flags);
}
MMRESULT waveInClose(HWAVEIN h) { return Close(true, h); }
MMRESULT waveOutClose(HWAVEOUT h) { return Close(false, h); }

MMRESULT waveInPrepareHeader(HWAVEIN h, LPWAVEHDR hdr, UINT size) {
  return OnHeader(true, h, hdr, size, HeaderCall::Prepare);
}
MMRESULT waveInUnprepareHeader(HWAVEIN h, LPWAVEHDR hdr, UINT size) {
  return OnHeader(true, h, hdr, size, HeaderCall::Unprepare);
}
MMRESULT waveInAddBuffer(HWAVEIN h, LPWAVEHDR hdr, UINT size) {
  return OnHeader(true, h, hdr, size, HeaderCall::Queue);
}
MMRESULT waveOutPrepareHeader(HWAVEOUT h, LPWAVEHDR hdr, UINT size) {
  return OnHeader(false, h, hdr, size, HeaderCall::Prepare);
}
MMRESULT waveOutUnprepareHeader(HWAVEOUT h, LPWAVEHDR hdr, UINT size) {
  return OnHeader(false, h, hdr, size, HeaderCall::Unprepare);
}
// Playing and recording buffers take the same path: this and waveInAddBuffer both end in
// WaveStream::Queue.
MMRESULT waveOutWrite(HWAVEOUT h, LPWAVEHDR hdr, UINT size) {
  return OnHeader(false, h, hdr, size, HeaderCall::Queue);
}

MMRESULT waveInStart(HWAVEIN h) { return Control(true, h, &WaveStream::Start); }
MMRESULT waveInStop(HWAVEIN h) { return Control(true, h, &WaveStream::Stop); }
MMRESULT waveInReset(HWAVEIN h) { return Control(true, h, &WaveStream::Reset); }
MMRESULT waveOutPause(HWAVEOUT h) { return Control(false, h, &WaveStream::Pause); }
MMRESULT waveOutRestart(HWAVEOUT h) { return Control(false, h, &WaveStream::Restart); }
MMRESULT waveOutReset(HWAVEOUT h) { return Control(false, h, &WaveStream::Reset); }
MMRESULT waveOutBreakLoop(HWAVEOUT h) { return Control(false, h, &WaveStream::BreakLoop); }

MMRESULT waveInGetPosition(HWAVEIN h, LPMMTIME time, UINT size) { return Position(true, h, time, size); }
MMRESULT waveOutGetPosition(HWAVEOUT h, LPMMTIME time, UINT size) { return Position(false, h, time, size); }

MMRESULT waveInGetErrorTextA(MMRESULT error, LPSTR text, UINT size) {
  return ErrorText(ErrorFamily::Wave, error, text, size);
}
MMRESULT waveOutGetErrorTextA(MMRESULT error, LPSTR text, UINT size) {
  return ErrorText(ErrorFamily::Wave, error, text, size);
}
