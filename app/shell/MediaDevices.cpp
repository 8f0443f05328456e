// Resolving the configured device names to device numbers.
#include "MediaDevices.h"

#include <tqlog.h>
#include <win32/window_text.h>

#include <cstring>

template <class Caps>
void CMediaDevice<Caps>::SetName(const char* name) {
  W32CopyText(caps.szPname, sizeof caps.szPname, name);
}
// SetName's body lives in this .cpp, so other files can link only against the record types
// instantiated here; a CMediaDevice over another capability type needs its own line.
template struct CMediaDevice<WAVEINCAPSA>;
template struct CMediaDevice<WAVEOUTCAPSA>;
template struct CMediaDevice<MIDIINCAPSA>;
template struct CMediaDevice<MIDIOUTCAPSA>;

namespace {

// The wave form: the first device whose product name equals the configured
// name exactly, else device 0.
template <class Caps>
int ResolveWave(CMediaDevice<Caps>& device, UINT count, MMRESULT (*query)(UINT_PTR, Caps*, UINT),
                const char* logName) {
  if (count == 0) {
    device.id = -1;
    return kNoDevice;
  }
  int chosen = -1;
  for (UINT i = 0; i < count && chosen < 0; ++i) {
    Caps caps{};
    // A device that cannot be queried is passed over and does not end the search.
    if (query(i, &caps, sizeof caps) != MMSYSERR_NOERROR) continue;
    if (std::strcmp(caps.szPname, device.caps.szPname) == 0) chosen = static_cast<int>(i);
  }
  int result = kConfiguredDevice;
  if (chosen < 0) {
    // With no name configured, taking device 0 counts as the configured choice; a name that
    // matched nothing is reported as a fallback.
    result = device.caps.szPname[0] == '\0' ? kConfiguredDevice : kFallbackDevice;
    chosen = 0;
  }
  Caps caps{};
  if (query(static_cast<UINT>(chosen), &caps, sizeof caps) != MMSYSERR_NOERROR) {
    device.id = -1;
    return kNoDevice;
  }
  device.id = chosen;
  // The record is replaced only after the query succeeded, so a failure keeps the configured name.
  // After a fallback the record holds device 0's name, and a second call with the same devices
  // would match it and return kConfiguredDevice.
  device.caps = caps;
  _log(128, "%s::setId, id %d name \"%s\"\n", logName, device.id, device.caps.szPname);
  return result;
}

}  // namespace

int CWaveInDevice::setId() { return ResolveWave(*this, waveInGetNumDevs(), waveInGetDevCapsA, "CWaveInDevice"); }

int CWaveOutDevice::setId() {
  return ResolveWave(*this, waveOutGetNumDevs(), waveOutGetDevCapsA, "CWaveOutDevice");
}

int CMidiInDevice::setId() {
  id = -1;
  UINT count = midiInGetNumDevs();
  _log(1, "%d MIDI in devices found.\n", static_cast<int>(count));
  if (count == 0) return kNoDevice;
  return ResolveWave(*this, count, midiInGetDevCapsA, "CMidiInDevice");
}

// MIDI out falls back to the first hardware port, never to a synthesizer.
int CMidiOutDevice::setId() {
  id = -1;
  UINT count = midiOutGetNumDevs();
  int match = -1, port = -1;
  for (UINT i = 0; i < count; ++i) {
    MIDIOUTCAPSA c{};
    MMRESULT rc = midiOutGetDevCapsA(i, &c, sizeof c);
    _log(128, "midi out %u, rc %d \"%s\"\n", i, static_cast<int>(rc), rc == MMSYSERR_NOERROR ? c.szPname : "");
    if (rc != MMSYSERR_NOERROR) continue;
    _log(128, "tech %hd\n", static_cast<short>(c.wTechnology));
    if (port < 0 && c.wTechnology == MOD_MIDIPORT) port = static_cast<int>(i);
    if (match < 0 && std::strcmp(c.szPname, caps.szPname) == 0) match = static_cast<int>(i);
  }
  int result = kConfiguredDevice;
  if (match < 0) {
    // If the name is missing and the devices are synthesizer 0 and port 1, port 1 is taken with
    // kFallbackDevice. With no hardware port either, id keeps the -1 set above.
    if (port < 0) return kNoDevice;
    result = caps.szPname[0] == '\0' ? kConfiguredDevice : kFallbackDevice;
    match = port;
  }
  MIDIOUTCAPSA c{};
  if (midiOutGetDevCapsA(static_cast<UINT>(match), &c, sizeof c) != MMSYSERR_NOERROR) return kNoDevice;
  id = match;
  caps = c;
  return result;
}
