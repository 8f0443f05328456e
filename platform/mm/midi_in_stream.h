// An open MIDI input: its buffers for system-exclusive data and its delivery of messages.
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "driver_callback.h"
#include "midi_parser.h"

namespace w32mm {

class MidiInStream : private MidiSink {
 public:
  explicit MidiInStream(const DriverCallback &callback) : callback_(callback) {}

  MMRESULT Prepare(MIDIHDR *header);
  MMRESULT Unprepare(MIDIHDR *header);
  MMRESULT AddBuffer(MIDIHDR *header);
  MMRESULT Start();
  MMRESULT Stop();   // a partly filled current buffer comes back
  MMRESULT Reset();  // every buffer comes back
  bool HasQueued();
  void Announce(UINT message);

  // Bytes from the port (any thread). Lost unless started.
  void Receive(const uint8_t *bytes, size_t count);
  // Delivers what arrived, in order.
  void Flush();

 private:
  struct Pending {
    UINT message;
    DWORD_PTR param1, param2;
  };
  void ShortMessage(uint32_t packed) override;
  void ExclusiveByte(uint8_t byte, bool last) override;
  void Return(MIDIHDR *header, UINT message = MM_MIM_LONGDATA);  // with mutex_ held
  DWORD_PTR Timestamp() const;

  const DriverCallback callback_;
  std::recursive_mutex notifyMutex_;
  std::mutex mutex_;
  MidiParser parser_;
  std::deque<MIDIHDR *> queue_;
  std::vector<Pending> pending_;
  bool started_ = false;
  bool dropping_ = false;  // the current system-exclusive message found no buffer
  uint64_t startMs_ = 0;
};

}  // namespace w32mm
