// A wave device of some backend, and the list of devices of each direction.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "wave_stream.h"

namespace w32mm {

class WaveDevice {
 public:
  virtual ~WaveDevice() = default;
  virtual std::string Name() const = 0;  // shown in szPname (at most 31 characters kept)
  virtual WORD Channels() const = 0;
  // MMSYSERR_NOERROR when the device can take the format, WAVERR_BADFORMAT when not.
  virtual MMRESULT Supports(const PcmFormat &format) const = 0;
  // Starts moving data for an opened stream (MMSYSERR_ALLOCATED when the
  // device is busy, another code when it fails to open).
  virtual MMRESULT Attach(const std::shared_ptr<WaveStream> &stream) = 0;
  // Stops moving data for the stream; no buffer completes after this returns.
  virtual void Detach(WaveStream *stream) = 0;
};

// The devices of one direction: the loopback card first, then the others.
// `refresh` reads the backends' device lists again.
std::vector<std::shared_ptr<WaveDevice>> WaveDevices(bool input, bool refresh);

// The WAVE_FORMAT_* bits of the standard formats the device supports.
DWORD StandardFormatsOf(const WaveDevice &device);

// Backends add their devices (in the order listed).
std::shared_ptr<WaveDevice> LoopbackDevice(bool input);
void AddAlsaWaveDevices(bool input, std::vector<std::shared_ptr<WaveDevice>> &devices);
void AddQueryDevices(bool input, std::vector<std::shared_ptr<WaveDevice>> &devices);

}  // namespace w32mm
