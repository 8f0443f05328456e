// Buffer queue, looping, stop/reset and delivery rules of an open wave device.
#include "wave_stream.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace w32mm {

WaveStream::WaveStream(bool input, const PcmFormat &format, const DriverCallback &callback)
    : input_(input), format_(format), callback_(callback) {}

MMRESULT WaveStream::Prepare(WAVEHDR *header) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A second Prepare succeeds and leaves the flags alone, so it cannot wipe WHDR_INQUEUE from a
  // queued header.
  if (header->dwFlags & WHDR_PREPARED) return MMSYSERR_NOERROR;
  // Of the caller's flags just the loop marks survive; a stale WHDR_DONE or WHDR_INQUEUE is
  // dropped.
  header->dwFlags = (header->dwFlags & (WHDR_BEGINLOOP | WHDR_ENDLOOP)) | WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT WaveStream::Unprepare(WAVEHDR *header) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  header->dwFlags &= ~DWORD(WHDR_PREPARED);
  return MMSYSERR_NOERROR;
}

MMRESULT WaveStream::Queue(WAVEHDR *header) {
  // Runs before mutex_ is taken, because catching up may move bytes through Pull or Push, which
  // lock that non-recursive mutex themselves.
  if (catchUp_) catchUp_();
  bool nothingWasDue = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
    if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    // The flags lie in the application's memory and may have been overwritten, so the queue itself
    // is searched too. A header queued twice would come back twice.
    if (std::find(queue_.begin(), queue_.end(), header) != queue_.end()) return WAVERR_STILLPLAYING;
    header->dwFlags = (header->dwFlags & ~DWORD(WHDR_DONE)) | WHDR_INQUEUE;
    header->lpNext = nullptr;
    if (input_) header->dwBytesRecorded = 0;
    // Must be worked out before push_back, as the new buffer would itself count as work. A started
    // recording has work even with an empty queue, hence the extra test for input.
    nothingWasDue = !HasWorkLocked() || (input_ && queue_.empty());
    queue_.push_back(header);
  }
  work_.notify_all();
  // A buffer queued behind others comes back after them: the backend need
  // look again only when nothing was due before it.
  if (changed_ && nothingWasDue) changed_();
  return MMSYSERR_NOERROR;
}

MMRESULT WaveStream::Start() {
  if (catchUp_) catchUp_();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = true;
  }
  work_.notify_all();
  if (changed_) changed_();
  return MMSYSERR_NOERROR;
}

MMRESULT WaveStream::Stop() {
  // Lock order throughout is notifyMutex_ first, then mutex_. Holding it up to the Flush keeps
  // another thread from delivering in between; Flush locks it again, which the recursive mutex
  // allows.
  std::lock_guard<std::recursive_mutex> order(notifyMutex_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A repeated Stop gives back no further buffer.
    if (!started_) return MMSYSERR_NOERROR;
    started_ = false;
    // The front buffer comes back even if partly filled or empty, with dwBytesRecorded telling how
    // much it holds. The others stay queued for the next Start.
    if (!queue_.empty()) {
      WAVEHDR *front = queue_.front();
      queue_.pop_front();
      Complete(front);
    }
  }
  Flush();
  return MMSYSERR_NOERROR;
}

MMRESULT WaveStream::Reset() {
  std::lock_guard<std::recursive_mutex> order(notifyMutex_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = false;
    paused_ = false;
    while (!queue_.empty()) {
      WAVEHDR *front = queue_.front();
      queue_.pop_front();
      Complete(front);
    }
    // The position indexes into the queue, so it has to return to zero once the queue is empty.
    // loopsLeft_ can stay, since Pull sets it on entering a loop.
    current_ = offset_ = 0;
    inLoop_ = breakLoop_ = false;
    bytesDone_ = 0;
  }
  Flush();
  return MMSYSERR_NOERROR;
}

MMRESULT WaveStream::Pause() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = true;
  return MMSYSERR_NOERROR;
}

MMRESULT WaveStream::Restart() {
  if (catchUp_) catchUp_();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = false;
  }
  work_.notify_all();
  if (changed_) changed_();
  return MMSYSERR_NOERROR;
}

MMRESULT WaveStream::BreakLoop() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Takes effect when Pull reaches the end of the current pass, so the loop's remaining buffers
  // still play once.
  if (inLoop_) breakLoop_ = true;
  return MMSYSERR_NOERROR;
}

bool WaveStream::HasQueued() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !queue_.empty();
}

uint64_t WaveStream::BytesDone() {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytesDone_;
}

void WaveStream::Announce(UINT message) {
  std::lock_guard<std::recursive_mutex> order(notifyMutex_);
  Flush();
  Notify(callback_, message, 0, 0);
}

// Marks the header and parks it for Flush, as the callback must not run under mutex_. The caller
// has already taken it off the queue.
void WaveStream::Complete(WAVEHDR *header) {
  header->dwFlags = (header->dwFlags & ~DWORD(WHDR_INQUEUE)) | WHDR_DONE;
  finished_.push_back(header);
}

// Outside a loop current_ is 0 and each finished buffer leaves the queue. Inside one the buffers
// stay and current_ walks over them. With A (begin, dwLoops 2) and B (end) of 4 bytes each, a
// request for 100 bytes copies A B A B, returns 16 and completes A, then B. The rest of `out` is
// left untouched.
size_t WaveStream::Pull(uint8_t *out, size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t got = 0;
  while (got < bytes && !paused_ && current_ < queue_.size()) {
    WAVEHDR *h = queue_[current_];
    // The inLoop_ test keeps a replay of the first buffer from reloading the count. A dwLoops of 0
    // plays once, like 1.
    if (offset_ == 0 && !inLoop_ && (h->dwFlags & WHDR_BEGINLOOP)) {
      inLoop_ = true;
      breakLoop_ = false;
      loopsLeft_ = std::max<DWORD>(1, h->dwLoops);
    }
    size_t n = std::min<size_t>(bytes - got, h->dwBufferLength - offset_);
    if (n > 0) std::memcpy(out + got, h->lpData + offset_, n);
    got += n;
    offset_ += n;
    bytesDone_ += n;
    // Bytes left in the buffer mean the output is full. A zero-length buffer passes this test and
    // completes without copying.
    if (offset_ < h->dwBufferLength) break;
    offset_ = 0;
    if (!inLoop_) {
      queue_.pop_front();
      Complete(h);
      continue;
    }
    // If the queue ends before a WHDR_ENDLOOP buffer, current_ equals the queue size and playing
    // waits there; a buffer queued later continues the same pass.
    if (!(h->dwFlags & WHDR_ENDLOOP)) {
      ++current_;
      continue;
    }
    // The count drops first: with dwLoops 2 it is 1 after the first pass, which repeats, and 0
    // after the second, which ends the loop.
    if (--loopsLeft_ > 0 && !breakLoop_) {
      current_ = 0;  // the loop always starts at the front: earlier buffers have come back
      continue;
    }
    inLoop_ = breakLoop_ = false;
    // The loop's buffers sit at positions 0 to current_ and come back together, in queue order.
    for (size_t i = 0; i <= current_; ++i) {
      WAVEHDR *done = queue_.front();
      queue_.pop_front();
      Complete(done);
    }
    current_ = 0;
  }
  return got;
}

// Fills buffers from the front and completes each when full. Ten bytes into two empty buffers of 4
// store 8 and return 8; the count in bytesDone_ also grows by 8.
size_t WaveStream::Push(const uint8_t *in, size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t stored = 0;
  while (stored < bytes && started_ && !queue_.empty()) {
    WAVEHDR *h = queue_.front();
    size_t n = std::min<size_t>(bytes - stored, h->dwBufferLength - h->dwBytesRecorded);
    if (n > 0) std::memcpy(h->lpData + h->dwBytesRecorded, in + stored, n);
    h->dwBytesRecorded += DWORD(n);
    stored += n;
    if (h->dwBytesRecorded >= h->dwBufferLength) {
      queue_.pop_front();
      Complete(h);
    }
  }
  bytesDone_ += stored;
  return stored;
}

// A result of 0 means the buffer at hand has no room or bytes left, as with a zero-length one;
// Pull and Push complete it when asked to move at least one byte.
size_t WaveStream::BytesToNextDone() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (input_) {
    if (!started_ || queue_.empty()) return SIZE_MAX;
    const WAVEHDR *h = queue_.front();
    return h->dwBufferLength > h->dwBytesRecorded ? h->dwBufferLength - h->dwBytesRecorded : 0;
  }
  if (paused_ || current_ >= queue_.size()) return SIZE_MAX;
  const WAVEHDR *h = queue_[current_];
  return h->dwBufferLength > offset_ ? h->dwBufferLength - offset_ : 0;
}

bool WaveStream::Recording() {
  std::lock_guard<std::mutex> lock(mutex_);
  return started_;
}

// Recording counts as work without any buffer queued, so WaitForWork returns at once while
// started. After Shutdown there is no work, whatever is queued.
bool WaveStream::HasWorkLocked() const {
  if (shutdown_) return false;
  return input_ ? started_ : (!paused_ && current_ < queue_.size());
}

bool WaveStream::WaitForWork(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate tests shutdown_ separately because HasWorkLocked is false after Shutdown;
  // without it the waiter would sleep out its full time.
  work_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return shutdown_ || HasWorkLocked(); });
  return HasWorkLocked();
}

void WaveStream::Shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    shutdown_ = true;
  }
  work_.notify_all();
}

// Takes the finished list under mutex_ and notifies after releasing it, so a callback on this
// thread can call Queue or Reset without deadlock. notifyMutex_ stays held, so a second thread's
// deliveries wait their turn.
void WaveStream::Flush() {
  std::lock_guard<std::recursive_mutex> order(notifyMutex_);
  std::vector<WAVEHDR *> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done.swap(finished_);
  }
  for (WAVEHDR *h : done)
    Notify(callback_, input_ ? MM_WIM_DATA : MM_WOM_DONE, reinterpret_cast<DWORD_PTR>(h), 0);
}

}  // namespace w32mm
