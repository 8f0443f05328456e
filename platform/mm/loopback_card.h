// The built-in loopback sound card: output, simulated system under test, input, paced by the one clock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "loopback_sut.h"
#include "wave_stream.h"

namespace w32mm {

class LoopbackCard {
 public:
  // The one card, never destroyed.
  static LoopbackCard &Instance();

  static bool SupportsFormat(const PcmFormat &format);
  MMRESULT Attach(const std::shared_ptr<WaveStream> &stream);
  void Detach(WaveStream *stream);
  // Runs the card up to the clock's time `nowMs`: plays, records and
  // completes the buffers that the time since the last run allows.
  void RunUntil(uint64_t nowMs);

 private:
  LoopbackCard() = default;
  MMRESULT AttachLocked(const std::shared_ptr<WaveStream> &stream, uint64_t now);
  void Advance(uint64_t cardMs);  // with mutex_ held
  void Play(uint64_t cardMs);
  void Record(uint64_t cardMs);
  // The clock listener and the real-clock thread run while a stream is
  // attached. They are started and stopped under pacingMutex_ only, never
  // under mutex_, because the listener itself takes mutex_.
  void StartPacing();
  void StopPacingIfIdle();
  void StopPacerLocked();  // with pacingMutex_ held
  // At exit with devices still open: the pacing thread is stopped (an exit
  // handler set when it first starts, so it runs before the destructors of
  // the objects made earlier, which may close their devices).
  static void StopPacingAtExit();
  static void OnClockMoved(void *context);
  // How long the pacing thread may sleep: until the clock time at which the
  // next queued buffer is due to come back, at most kDueWaitMs; with nothing
  // due, kIdleWaitMs.
  int MsUntilDue();
  // Makes the pacing thread look again at once (a buffer was queued, a stream started or stopped).
  void WakePacer();

  std::mutex mutex_;
  std::shared_ptr<WaveStream> out_, in_;
  std::unique_ptr<SystemUnderTest> sut_;
  bool synced_ = false;
  uint64_t lastClock_ = 0;    // the clock at the last run
  uint64_t cardMs_ = 0;       // time the card has run, in ms
  uint64_t played_ = 0;       // output frames played, counted from card time 0 at the output's rate
  uint64_t recorded_ = 0;     // input frames recorded, likewise at the input's rate
  uint64_t airFrom_ = 0;      // the first played frame still held in the air
  std::vector<double> air_;   // the last second played, left and right interleaved
  std::vector<uint8_t> scratch_;
  std::vector<double> playedBlock_, recordedBlock_;  // one run's frames, left and right interleaved

  std::mutex pacingMutex_;
  int listener_ = -1;
  std::thread pacer_;
  std::shared_ptr<std::atomic<bool>> stopPacer_;  // the running pacer's stop flag
  std::mutex wakeMutex_;  // taken alone, never with mutex_ or pacingMutex_ held
  std::condition_variable wake_;
  bool wakeRequested_ = false;
};

}  // namespace w32mm
