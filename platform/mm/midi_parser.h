// Splits a MIDI byte stream into short messages and system-exclusive bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace w32mm {

class MidiSink {
 public:
  virtual ~MidiSink() = default;
  // A whole short message, packed: status | data1 << 8 | data2 << 16.
  virtual void ShortMessage(uint32_t packed) = 0;
  // One byte of a system-exclusive message; `last` on its 0xF7, or when
  // another status byte cut it short (`byte` is then 0 and not part of it).
  virtual void ExclusiveByte(uint8_t byte, bool last) = 0;
};

class MidiParser {
 public:
  void Feed(const uint8_t *bytes, size_t count, MidiSink &sink);

 private:
  bool inExclusive_ = false;
  uint8_t status_ = 0;  // running status (0: none)
  uint8_t data_[2] = {0, 0};
  int have_ = 0;        // data bytes collected
  int need_ = 0;        // data bytes the status takes
};

// The number of data bytes a status byte takes (-1 for 0xF0, 0xF7 and undefined ones).
int MidiDataBytes(uint8_t status);

}  // namespace w32mm
