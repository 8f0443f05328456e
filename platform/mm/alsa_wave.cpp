// The ALSA backend: sound cards' capture and playback devices, and named ALSA devices.
//
// Listed after the loopback card, in each direction: "default" when the
// machine has a sound card, then each card's devices (opened as "plughw:C,D",
// so that ALSA converts formats and rates), then the ALSA device names in the
// environment variable KA_ALSA_DEVICES (comma-separated, e.g. "null"). An
// open device has a driver thread that moves about 10 ms per transfer and
// delivers the buffers that come back. Playing buffers come back when their
// samples have been handed to ALSA, which is up to its latency (100 ms)
// before they are heard. Devices that take data faster than real time (the
// "null" device) are held to real time.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include <tqlog.h>

#include "wave_device.h"

namespace w32mm {
namespace {

const unsigned kLatencyUs = 100000;

snd_pcm_format_t AlsaFormat(const PcmFormat &f) {
  if (f.isFloat) return SND_PCM_FORMAT_FLOAT_LE;
  switch (f.containerBits) {
    case 8: return SND_PCM_FORMAT_U8;
    case 16: return SND_PCM_FORMAT_S16_LE;
    case 24: return SND_PCM_FORMAT_S24_3LE;
    default: return SND_PCM_FORMAT_S32_LE;
  }
}

MMRESULT OpenError(int err) {
  switch (-err) {
    case EBUSY: case EAGAIN: return MMSYSERR_ALLOCATED;
    case ENOENT: case ENODEV: case ENXIO: return MMSYSERR_NODRIVER;
    case ENOMEM: return MMSYSERR_NOMEM;
    case EINVAL: return WAVERR_BADFORMAT;
    default: return MMSYSERR_ERROR;
  }
}

// What a device accepts, read once when it is listed.
struct Range {
  unsigned rateMin = 8000, rateMax = 192000, channelsMin = 1, channelsMax = 2;
  bool formats[5] = {true, true, true, true, true};  // U8, S16, S24_3, S32, FLOAT
};

int FormatIndex(snd_pcm_format_t f) {
  switch (f) {
    case SND_PCM_FORMAT_U8: return 0;
    case SND_PCM_FORMAT_S16_LE: return 1;
    case SND_PCM_FORMAT_S24_3LE: return 2;
    case SND_PCM_FORMAT_S32_LE: return 3;
    default: return 4;
  }
}

Range ReadRange(const std::string &pcmName, bool input) {
  Range r;
  snd_pcm_t *pcm = nullptr;
  if (snd_pcm_open(&pcm, pcmName.c_str(), input ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK,
                   SND_PCM_NONBLOCK) < 0)
    return r;  // busy now: assume the usual range, opening tells later
  snd_pcm_hw_params_t *hw;
  snd_pcm_hw_params_alloca(&hw);
  if (snd_pcm_hw_params_any(pcm, hw) >= 0) {
    snd_pcm_hw_params_get_rate_min(hw, &r.rateMin, nullptr);
    snd_pcm_hw_params_get_rate_max(hw, &r.rateMax, nullptr);
    snd_pcm_hw_params_get_channels_min(hw, &r.channelsMin);
    snd_pcm_hw_params_get_channels_max(hw, &r.channelsMax);
    const snd_pcm_format_t all[] = {SND_PCM_FORMAT_U8, SND_PCM_FORMAT_S16_LE, SND_PCM_FORMAT_S24_3LE,
                                    SND_PCM_FORMAT_S32_LE, SND_PCM_FORMAT_FLOAT_LE};
    for (snd_pcm_format_t f : all) r.formats[FormatIndex(f)] = snd_pcm_hw_params_test_format(pcm, hw, f) == 0;
  }
  snd_pcm_close(pcm);
  return r;
}

// Moves data between one open stream and its ALSA device until stopped.
class Transfer {
 public:
  Transfer(snd_pcm_t *pcm, std::shared_ptr<WaveStream> stream) : pcm_(pcm), stream_(std::move(stream)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Transfer() {
    stop_ = true;
    stream_->Shutdown();
    thread_.join();
    snd_pcm_close(pcm_);
  }
  WaveStream *Stream() const { return stream_.get(); }

 private:
  void Run() {
    const PcmFormat &f = stream_->Format();
    const snd_pcm_uframes_t period = std::max<snd_pcm_uframes_t>(f.rate / 100, 32);
    std::vector<uint8_t> buffer(period * f.blockAlign);
    bool running = false;
    uint64_t moved = 0;
    auto since = std::chrono::steady_clock::now();
    while (!stop_) {
      if (!stream_->WaitForWork(50)) {
        if (running) snd_pcm_drop(pcm_);
        running = false;
        continue;
      }
      if (!running) {
        snd_pcm_prepare(pcm_);
        running = true;
        moved = 0;
        since = std::chrono::steady_clock::now();
      }
      snd_pcm_sframes_t n;
      if (stream_->IsInput()) {
        n = snd_pcm_readi(pcm_, buffer.data(), period);
        if (n > 0) stream_->Push(buffer.data(), size_t(n) * f.blockAlign);
      } else {
        size_t got = stream_->Pull(buffer.data(), buffer.size());
        FillSilence(f, buffer.data() + got, buffer.size() - got);
        n = snd_pcm_writei(pcm_, buffer.data(), period);
      }
      if (n < 0 && snd_pcm_recover(pcm_, int(n), 1) < 0) {
        _log(1, "ALSA transfer failed: %s\n", snd_strerror(int(n)));
        running = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      stream_->Flush();
      if (n > 0) moved += uint64_t(n);
      // A device that never waits is held to real time.
      auto due = since + std::chrono::microseconds(moved * 1000000 / f.rate);
      auto now = std::chrono::steady_clock::now();
      if (due > now + std::chrono::milliseconds(50)) std::this_thread::sleep_until(due - std::chrono::milliseconds(50));
    }
  }

  snd_pcm_t *pcm_;
  std::shared_ptr<WaveStream> stream_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class AlsaWaveDevice : public WaveDevice {
 public:
  AlsaWaveDevice(std::string pcmName, std::string name, bool input)
      : pcmName_(std::move(pcmName)), name_(std::move(name)), input_(input), range_(ReadRange(pcmName_, input)) {}
  std::string Name() const override { return name_; }
  WORD Channels() const override { return WORD(std::min(2u, range_.channelsMax)); }
  MMRESULT Supports(const PcmFormat &f) const override {
    if (f.rate < range_.rateMin || f.rate > range_.rateMax) return WAVERR_BADFORMAT;
    if (f.channels < range_.channelsMin || f.channels > range_.channelsMax || f.channels > 2) return WAVERR_BADFORMAT;
    if (!f.isFloat && f.containerBits == 8 && f.validBits != 8) return WAVERR_BADFORMAT;
    return range_.formats[FormatIndex(AlsaFormat(f))] ? MMSYSERR_NOERROR : WAVERR_BADFORMAT;
  }
  MMRESULT Attach(const std::shared_ptr<WaveStream> &stream) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (transfer_) return MMSYSERR_ALLOCATED;
    const PcmFormat &f = stream->Format();
    snd_pcm_t *pcm = nullptr;
    int err = snd_pcm_open(&pcm, pcmName_.c_str(), input_ ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK, 0);
    if (err < 0) {
      _log(1, "ALSA device %s would not open: %s\n", pcmName_.c_str(), snd_strerror(err));
      return OpenError(err);
    }
    err = snd_pcm_set_params(pcm, AlsaFormat(f), SND_PCM_ACCESS_RW_INTERLEAVED, f.channels, f.rate, 1, kLatencyUs);
    if (err < 0) {
      _log(1, "ALSA device %s refused the format: %s\n", pcmName_.c_str(), snd_strerror(err));
      snd_pcm_close(pcm);
      return OpenError(err);
    }
    transfer_ = std::make_unique<Transfer>(pcm, stream);
    return MMSYSERR_NOERROR;
  }
  void Detach(WaveStream *stream) override {
    std::unique_ptr<Transfer> done;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (transfer_ && transfer_->Stream() == stream) done = std::move(transfer_);
    }
  }

 private:
  const std::string pcmName_, name_;
  const bool input_;
  const Range range_;
  std::mutex mutex_;
  std::unique_ptr<Transfer> transfer_;
};

// The devices are made once per name and direction, so that an open device
// stays the same object when the list is read again.
std::shared_ptr<WaveDevice> DeviceFor(const std::string &pcmName, const std::string &name, bool input) {
  static std::mutex lock;
  static std::map<std::pair<std::string, bool>, std::shared_ptr<WaveDevice>> made;
  std::lock_guard<std::mutex> guard(lock);
  auto &slot = made[{pcmName, input}];
  if (!slot) slot = std::make_shared<AlsaWaveDevice>(pcmName, name, input);
  return slot;
}

void AddCardDevices(bool input, std::vector<std::shared_ptr<WaveDevice>> &devices) {
  const snd_pcm_stream_t direction = input ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK;
  std::vector<std::shared_ptr<WaveDevice>> found;
  int card = -1;
  while (snd_card_next(&card) >= 0 && card >= 0) {
    snd_ctl_t *ctl = nullptr;
    std::string ctlName = "hw:" + std::to_string(card);
    if (snd_ctl_open(&ctl, ctlName.c_str(), 0) < 0) continue;
    int device = -1;
    while (snd_ctl_pcm_next_device(ctl, &device) >= 0 && device >= 0) {
      snd_pcm_info_t *info;
      snd_pcm_info_alloca(&info);
      snd_pcm_info_set_device(info, unsigned(device));
      snd_pcm_info_set_subdevice(info, 0);
      snd_pcm_info_set_stream(info, direction);
      if (snd_ctl_pcm_info(ctl, info) < 0) continue;
      std::string pcmName = "plughw:" + std::to_string(card) + "," + std::to_string(device);
      found.push_back(DeviceFor(pcmName, snd_pcm_info_get_name(info), input));
    }
    snd_ctl_close(ctl);
  }
  if (!found.empty()) devices.push_back(DeviceFor("default", "ALSA default", input));
  devices.insert(devices.end(), found.begin(), found.end());
}

}  // namespace

void AddAlsaWaveDevices(bool input, std::vector<std::shared_ptr<WaveDevice>> &devices) {
  AddCardDevices(input, devices);
  if (const char *extra = std::getenv("KA_ALSA_DEVICES")) {
    std::string list = extra;
    size_t start = 0;
    while (start < list.size()) {
      size_t end = list.find(',', start);
      if (end == std::string::npos) end = list.size();
      std::string name = list.substr(start, end - start);
      if (!name.empty()) devices.push_back(DeviceFor(name, "ALSA " + name, input));
      start = end + 1;
    }
  }
}

}  // namespace w32mm
