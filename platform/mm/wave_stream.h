// The queue of buffers of one open wave device and the rules for it, shared by every backend.
//
// The application side queues, starts, stops and resets; the backend side
// (a driver thread or the clock) moves bytes with Pull (playing) or Push
// (recording). Buffers that come back are held in order and delivered by
// Flush, outside the backend's locks, to the device's callback.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "driver_callback.h"
#include "wave_format.h"

namespace w32mm {

class WaveStream {
 public:
  WaveStream(bool input, const PcmFormat &format, const DriverCallback &callback);
  WaveStream(const WaveStream &) = delete;
  WaveStream &operator=(const WaveStream &) = delete;

  bool IsInput() const { return input_; }
  const PcmFormat &Format() const { return format_; }
  const DriverCallback &Callback() const { return callback_; }

  // Application side; the results are the documented MMRESULTs.
  MMRESULT Prepare(WAVEHDR *header);
  MMRESULT Unprepare(WAVEHDR *header);
  MMRESULT Queue(WAVEHDR *header);  // waveInAddBuffer / waveOutWrite
  MMRESULT Start();                 // recording
  MMRESULT Stop();                  // recording: the current buffer comes back
  MMRESULT Reset();                 // every queued buffer comes back, position 0
  MMRESULT Pause();                 // playing
  MMRESULT Restart();               // playing
  MMRESULT BreakLoop();             // playing
  bool HasQueued();
  uint64_t BytesDone();
  // Delivers a message that is not about a buffer (open, close) in order with the others.
  void Announce(UINT message);

  // Backend side.
  // Called before a buffer is queued, recording starts or playing restarts,
  // so that a backend paced by polling can first bring itself up to now.
  void SetCatchUp(std::function<void()> catchUp) { catchUp_ = std::move(catchUp); }
  // Called after a buffer was queued while nothing was due, recording started
  // or playing restarted, so that a backend sleeping until its next due
  // buffer can look again.
  void SetOnChange(std::function<void()> changed) { changed_ = std::move(changed); }
  // The bytes still to move before the next buffer comes back: what the
  // recording buffer at the front lacks, or what is left of the buffer being
  // played (in a loop, of the loop's current buffer); SIZE_MAX when nothing
  // moves (not recording, paused, no buffer).
  size_t BytesToNextDone();
  // Playing: copies up to `bytes` queued bytes to `out`; returns how many.
  size_t Pull(uint8_t *out, size_t bytes);
  // Recording: stores the bytes in the queued buffers while started;
  // returns how many were stored (the rest is lost).
  size_t Push(const uint8_t *in, size_t bytes);
  bool Recording();
  // Waits up to `ms` for something to do (a buffer to play, recording
  // started) or for Shutdown; true when there is work.
  bool WaitForWork(int ms);
  void Shutdown();
  // Delivers the buffers that came back, in order.
  void Flush();

 private:
  void Complete(WAVEHDR *header);  // with mutex_ held
  bool HasWorkLocked() const;

  const bool input_;
  const PcmFormat format_;
  const DriverCallback callback_;
  std::function<void()> catchUp_;
  std::function<void()> changed_;

  std::recursive_mutex notifyMutex_;  // keeps deliveries in order
  std::mutex mutex_;
  std::condition_variable work_;
  std::deque<WAVEHDR *> queue_;
  std::vector<WAVEHDR *> finished_;
  bool started_ = false;  // recording
  bool paused_ = false;   // playing
  bool shutdown_ = false;
  // Playing position within the queue: the buffer being played and the offset in it.
  size_t current_ = 0;
  size_t offset_ = 0;
  bool inLoop_ = false;
  bool breakLoop_ = false;
  DWORD loopsLeft_ = 0;
  uint64_t bytesDone_ = 0;
};

}  // namespace w32mm
