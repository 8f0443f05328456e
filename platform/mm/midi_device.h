// MIDI ports of every kind, and the lists of input and output devices.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "midi_in_stream.h"

namespace w32mm {

class MidiInDevice {
 public:
  virtual ~MidiInDevice() = default;
  virtual std::string Name() const = 0;
  // Starts handing received bytes to the stream; MMSYSERR_ALLOCATED when open already.
  virtual MMRESULT Attach(const std::shared_ptr<MidiInStream> &stream) = 0;
  // No bytes reach the stream after this returns.
  virtual void Detach(MidiInStream *stream) = 0;
};

class MidiOutDevice {
 public:
  virtual ~MidiOutDevice() = default;
  virtual std::string Name() const = 0;
  virtual MMRESULT Open() = 0;  // MMSYSERR_ALLOCATED when open already
  virtual void Close() = 0;
  // Sends bytes; returns when they have been handed on.
  virtual MMRESULT Send(const uint8_t *bytes, size_t count) = 0;
};

// Virtual ports first, then ALSA raw MIDI devices; `refresh` looks for devices again.
std::vector<std::shared_ptr<MidiInDevice>> MidiInDevices(bool refresh);
std::vector<std::shared_ptr<MidiOutDevice>> MidiOutDevices(bool refresh);

std::shared_ptr<MidiInDevice> VirtualMidiIn(UINT port);
std::shared_ptr<MidiOutDevice> VirtualMidiOut(UINT port);
void AddRawMidiDevices(std::vector<std::shared_ptr<MidiInDevice>> *in, std::vector<std::shared_ptr<MidiOutDevice>> *out);

}  // namespace w32mm
