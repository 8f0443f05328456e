// Bytes arriving on a MIDI input: split into short messages and system-exclusive
// bytes, with running status across reads.
#include "midi_parser.h"

namespace {

class CountingSink : public w32mm::MidiSink {
 public:
  void ShortMessage(uint32_t packed) override {
    if ((packed & 0x80) == 0 || packed > 0xFFFFFF) __builtin_trap();  // always a status byte, three bytes at most
    ++messages;
  }
  void ExclusiveByte(uint8_t, bool) override { ++exclusive; }
  size_t messages = 0, exclusive = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  w32mm::MidiParser parser;
  CountingSink sink;
  // Fed in uneven reads, as a port delivers them.
  size_t at = 0, step = 1;
  while (at < size) {
    size_t n = step < size - at ? step : size - at;
    parser.Feed(data + at, n, sink);
    at += n;
    step = step % 7 + 1;
  }
  return 0;
}
