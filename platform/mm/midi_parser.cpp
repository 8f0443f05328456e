// MIDI byte stream parsing: running status, system common, real-time and system exclusive.
#include "midi_parser.h"

namespace w32mm {

int MidiDataBytes(uint8_t status) {
  if (status < 0x80) return -1;
  if (status < 0xC0 || (status >= 0xE0 && status < 0xF0)) return 2;
  if (status < 0xE0) return 1;
  switch (status) {
    case 0xF1: case 0xF3: return 1;
    case 0xF2: return 2;
    case 0xF6: case 0xF8: case 0xFA: case 0xFB: case 0xFC: case 0xFE: case 0xFF: return 0;
    default: return -1;  // 0xF0, 0xF7 and the undefined 0xF4, 0xF5, 0xF9, 0xFD
  }
}

void MidiParser::Feed(const uint8_t *bytes, size_t count, MidiSink &sink) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    if (b >= 0xF8) {  // real-time: may come anywhere, changes nothing
      if (MidiDataBytes(b) == 0) sink.ShortMessage(b);
      continue;
    }
    if (b == 0xF7) {
      if (inExclusive_) sink.ExclusiveByte(b, true);
      inExclusive_ = false;
      continue;
    }
    if (b >= 0x80) {
      if (inExclusive_) sink.ExclusiveByte(0, true);  // cut short
      inExclusive_ = false;
      if (b == 0xF0) {
        inExclusive_ = true;
        status_ = 0;
        sink.ExclusiveByte(b, false);
        continue;
      }
      const int need = MidiDataBytes(b);
      status_ = 0;
      have_ = 0;
      if (need < 0) continue;
      if (need == 0) {
        sink.ShortMessage(b);
        continue;
      }
      status_ = b;
      need_ = need;
      continue;
    }
    if (inExclusive_) {
      sink.ExclusiveByte(b, false);
      continue;
    }
    if (status_ == 0) continue;  // a data byte without a status is dropped
    data_[have_++] = b;
    if (have_ < need_) continue;
    sink.ShortMessage(uint32_t(status_) | uint32_t(data_[0]) << 8 | (need_ == 2 ? uint32_t(data_[1]) << 16 : 0));
    have_ = 0;
    if (status_ >= 0xF0) status_ = 0;  // system common messages do not run
  }
}

}  // namespace w32mm
