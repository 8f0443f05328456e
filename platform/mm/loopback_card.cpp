// Moving samples from the loopback card's output through the simulated system to its input.
#include "loopback_card.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <win32/kernel.h>

#include "wave_device.h"

namespace w32mm {
namespace {

const uint32_t kRates[] = {4000, 5512, 8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000};
const uint64_t kStepMs = 20;       // the card runs in steps of at most this much time
// On the real clock the pacing thread sleeps until the next buffer is due, at
// most kDueWaitMs. With nothing due (or on the manual clock) it sleeps until a
// buffer is queued or a stream starts or stops, which wake it; it looks again
// after kIdleWaitMs all the same (a clock switched from manual to real).
const int kDueWaitMs = 50;
const int kIdleWaitMs = 1000;

class LoopbackWaveDevice : public WaveDevice {
 public:
  LoopbackWaveDevice() = default;
  std::string Name() const override { return "Loopback sound card"; }
  WORD Channels() const override { return 2; }
  MMRESULT Supports(const PcmFormat &format) const override {
    return LoopbackCard::SupportsFormat(format) ? MMSYSERR_NOERROR : WAVERR_BADFORMAT;
  }
  MMRESULT Attach(const std::shared_ptr<WaveStream> &stream) override {
    return LoopbackCard::Instance().Attach(stream);
  }
  void Detach(WaveStream *stream) override { LoopbackCard::Instance().Detach(stream); }
};

}  // namespace

std::shared_ptr<WaveDevice> LoopbackDevice(bool input) {
  static auto in = std::make_shared<LoopbackWaveDevice>();
  static auto out = std::make_shared<LoopbackWaveDevice>();
  return input ? in : out;
}

LoopbackCard &LoopbackCard::Instance() {
  // Lives until the process ends: a device may be closed by an object
  // destroyed at exit, after every static made later than the card.
  static auto *card = new LoopbackCard;
  return *card;
}

void LoopbackCard::StopPacingAtExit() {
  LoopbackCard &card = Instance();
  std::lock_guard<std::mutex> pacing(card.pacingMutex_);
  card.StopPacerLocked();
}

bool LoopbackCard::SupportsFormat(const PcmFormat &f) {
  if (std::find(std::begin(kRates), std::end(kRates), f.rate) == std::end(kRates)) return false;
  if (f.channels < 1 || f.channels > 2) return false;
  if (f.isFloat) return f.containerBits == 32;
  switch (f.containerBits) {
    case 8: return f.validBits == 8;
    case 16: return f.validBits > 8;
    case 24: return f.validBits > 16;
    case 32: return f.validBits > 16;
    default: return false;
  }
}

MMRESULT LoopbackCard::Attach(const std::shared_ptr<WaveStream> &stream) {
  const uint64_t now = W32ClockMillis();
  std::shared_ptr<WaveStream> other;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    MMRESULT r = AttachLocked(stream, now);
    if (r != MMSYSERR_NOERROR) return r;
    other = stream->IsInput() ? out_ : in_;
  }
  StartPacing();
  if (other) other->Flush();  // buffers that the time before this open completed
  return MMSYSERR_NOERROR;
}

MMRESULT LoopbackCard::AttachLocked(const std::shared_ptr<WaveStream> &stream, uint64_t now) {
  std::shared_ptr<WaveStream> &slot = stream->IsInput() ? in_ : out_;
  if (slot) return MMSYSERR_ALLOCATED;
  if (!in_ && !out_) {
    synced_ = false;  // nothing ran while the card was idle
  }
  if (synced_ && now > lastClock_) Advance(cardMs_ + (now - lastClock_));
  lastClock_ = now;
  synced_ = true;
  const uint32_t rate = stream->Format().rate;
  if (stream->IsInput()) {
    sut_ = std::make_unique<SystemUnderTest>(LoopbackSettingsFromEnvironment(), rate);
    recorded_ = cardMs_ * rate / 1000;
  } else {
    played_ = airFrom_ = cardMs_ * rate / 1000;
    air_.assign(size_t(rate) * 2, 0.0);
  }
  // On the real clock the pacing thread looks at the clock only now and
  // then: a buffer queued in between must not start in the past.
  stream->SetCatchUp([this] {
    if (!W32ClockIsManual()) RunUntil(W32ClockMillis());
  });
  stream->SetOnChange([this] { WakePacer(); });
  slot = stream;
  return MMSYSERR_NOERROR;
}

void LoopbackCard::Detach(WaveStream *stream) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (in_.get() == stream) {
      in_.reset();
      sut_.reset();
    }
    if (out_.get() == stream) out_.reset();
  }
  StopPacingIfIdle();
}

void LoopbackCard::StartPacing() {
  std::lock_guard<std::mutex> pacing(pacingMutex_);
  if (listener_ < 0) listener_ = W32ClockAddListener(&LoopbackCard::OnClockMoved, this);
  if (!pacer_.joinable()) {
    static const bool stopsAtExit = std::atexit(&LoopbackCard::StopPacingAtExit) == 0;
    (void)stopsAtExit;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    stopPacer_ = stop;
    pacer_ = std::thread([this, stop] {
      while (!*stop) {
        const int wait = W32ClockIsManual() ? kIdleWaitMs : MsUntilDue();
        {
          std::unique_lock<std::mutex> lock(wakeMutex_);
          wake_.wait_for(lock, std::chrono::milliseconds(wait), [&] { return *stop || wakeRequested_; });
          wakeRequested_ = false;
        }
        if (!*stop && !W32ClockIsManual()) RunUntil(W32ClockMillis());
      }
    });
  }
}

void LoopbackCard::StopPacingIfIdle() {
  std::lock_guard<std::mutex> pacing(pacingMutex_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (in_ || out_) return;
  }
  if (listener_ >= 0) W32ClockRemoveListener(listener_);
  listener_ = -1;
  StopPacerLocked();
}

void LoopbackCard::StopPacerLocked() {
  if (stopPacer_) *stopPacer_ = true;
  stopPacer_.reset();
  WakePacer();
  if (pacer_.joinable()) pacer_.join();
}

void LoopbackCard::WakePacer() {
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    wakeRequested_ = true;
  }
  wake_.notify_all();
}

int LoopbackCard::MsUntilDue() {
  std::shared_ptr<WaveStream> out, in;
  uint64_t played, recorded, cardMs, lastClock;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!synced_) return kIdleWaitMs;
    out = out_;
    in = in_;
    played = played_;
    recorded = recorded_;
    cardMs = cardMs_;
    lastClock = lastClock_;
  }
  // The card time at which `frames` more frames after `done` have moved at `rate`.
  auto dueAt = [](const std::shared_ptr<WaveStream> &stream, uint64_t done) -> uint64_t {
    if (!stream) return UINT64_MAX;
    const size_t bytes = stream->BytesToNextDone();
    const PcmFormat &f = stream->Format();
    if (bytes == SIZE_MAX || f.blockAlign == 0 || f.rate == 0) return UINT64_MAX;
    const uint64_t frames = (bytes + f.blockAlign - 1) / f.blockAlign;
    return ((done + frames) * 1000 + f.rate - 1) / f.rate;
  };
  const uint64_t due = std::min(dueAt(in, recorded), dueAt(out, played));
  if (due == UINT64_MAX) return kIdleWaitMs;
  const uint64_t dueClock = lastClock + (due > cardMs ? due - cardMs : 0);
  const uint64_t now = W32ClockMillis();
  if (dueClock <= now) return 1;
  return int(std::min<uint64_t>(dueClock - now, kDueWaitMs));
}

void LoopbackCard::OnClockMoved(void *context) {
  if (W32ClockIsManual()) static_cast<LoopbackCard *>(context)->RunUntil(W32ClockMillis());
}

void LoopbackCard::RunUntil(uint64_t nowMs) {
  std::shared_ptr<WaveStream> out, in;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!in_ && !out_) return;
    if (synced_ && nowMs > lastClock_) Advance(cardMs_ + (nowMs - lastClock_));
    // A clock set back (or switched) starts counting again from its new value.
    lastClock_ = nowMs;
    synced_ = true;
    out = out_;
    in = in_;
  }
  if (out) out->Flush();
  if (in) in->Flush();
}

void LoopbackCard::Advance(uint64_t cardMs) {
  while (cardMs_ < cardMs) {
    cardMs_ = std::min(cardMs, cardMs_ + kStepMs);
    if (out_) Play(cardMs_);
    if (in_) Record(cardMs_);
  }
}

void LoopbackCard::Play(uint64_t cardMs) {
  const PcmFormat &f = out_->Format();
  // Rounded up, so that every input frame of this time finds its played frame.
  const uint64_t target = (cardMs * f.rate + 999) / 1000;
  if (target <= played_) return;
  const size_t frames = size_t(target - played_);
  scratch_.resize(frames * f.blockAlign);
  size_t got = out_->Pull(scratch_.data(), scratch_.size());
  FillSilence(f, scratch_.data() + got, scratch_.size() - got);
  // Into the air, which holds the last second: from the oldest frame's place
  // to its end, the rest from its start.
  const size_t airFrames = air_.size() / 2;
  for (size_t done = 0; done < frames;) {
    const size_t at = size_t((played_ + done) % airFrames);
    const size_t count = std::min(frames - done, airFrames - at);
    DecodeStereoFrames(f, scratch_.data() + done * f.blockAlign, count, air_.data() + at * 2);
    done += count;
  }
  played_ = target;
  if (played_ - airFrom_ > airFrames) airFrom_ = played_ - airFrames;
}

void LoopbackCard::Record(uint64_t cardMs) {
  const PcmFormat &f = in_->Format();
  const uint64_t target = cardMs * f.rate / 1000;
  if (target <= recorded_) return;
  const size_t frames = size_t(target - recorded_);
  // A device open but not recording keeps nothing: only the simulated system
  // hears what is played, without noise, encoding or a copy.
  const bool recording = in_->Recording();
  if (!recording && !out_) {
    // Nothing played and nothing kept: the system hears silence.
    sut_->PassSilence(frames);
    recorded_ = target;
    return;
  }
  const uint32_t outRate = out_ ? out_->Format().rate : 0;
  const size_t airFrames = air_.size() / 2;
  // The played frame sounding at the time of each recorded frame, left and
  // right; nothing played is silence.
  if (out_) {
    playedBlock_.assign(frames * 2, 0.0);
    // Played frame k = (recorded_ + i) * outRate / rate, counted on from one
    // recorded frame to the next: whole steps and a remainder.
    const uint64_t first = recorded_ * outRate;
    uint64_t k = first / f.rate, rest = first % f.rate;
    size_t at = size_t(k % airFrames);
    const uint64_t step = outRate / f.rate, stepRest = outRate % f.rate;
    for (size_t i = 0; i < frames; ++i) {
      if (k >= airFrom_ && k < played_) {
        playedBlock_[2 * i] = air_[2 * at];
        playedBlock_[2 * i + 1] = air_[2 * at + 1];
      }
      k += step;
      at += size_t(step);
      rest += stepRest;
      if (rest >= f.rate) {
        rest -= f.rate;
        ++k;
        ++at;
      }
      while (at >= airFrames) at -= airFrames;
    }
  }
  recorded_ = target;
  if (!recording) {
    for (size_t i = 0; i < frames; ++i) sut_->Pass(playedBlock_[2 * i]);
    return;
  }
  const FrameEncoder encoder(f);
  recordedBlock_.resize(frames * 2);
  sut_->ProcessBlock(out_ ? playedBlock_.data() : nullptr, frames, recordedBlock_.data(), encoder.ZeroBelow());
  scratch_.resize(frames * f.blockAlign);
  // A mono input keeps the left.
  encoder.EncodeFrames(recordedBlock_.data(), 2, frames, scratch_.data());
  in_->Push(scratch_.data(), scratch_.size());
}

}  // namespace w32mm
