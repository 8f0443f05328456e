// The configured audio and MIDI devices. Each record holds a device number of
// the multimedia system (-1 = none) and that device's capability record; the
// capability record's product name is the configured name until setId
// replaces the whole record with the chosen device's.
#pragma once

#include <win32/mm.h>

// setId results.
enum DeviceChoice {
  kNoDevice = 0,        // no device can be used
  kConfiguredDevice = 1,  // the configured one (or, with no name configured, the default)
  kFallbackDevice = 2,  // the configured name was not found; another device was taken
};

template <class Caps>
struct CMediaDevice {
  int id = -1;
  Caps caps{};
  const char* Name() const { return caps.szPname; }
  void SetName(const char* name);  // bounded copy into the capability record
};

struct CWaveInDevice : CMediaDevice<WAVEINCAPSA> {
  int setId();
};
struct CWaveOutDevice : CMediaDevice<WAVEOUTCAPSA> {
  int setId();
};
struct CMidiInDevice : CMediaDevice<MIDIINCAPSA> {
  int setId();
};
struct CMidiOutDevice : CMediaDevice<MIDIOUTCAPSA> {
  int setId();
};
