// ALSA raw MIDI devices (/dev/snd/midiC<card>D<device>), read and written as files.
//
// The folder is /dev/snd unless the environment variable KA_RAWMIDI_DIR
// names another (tests use a folder of FIFOs). A device is listed in both
// directions; its name is "MIDI <card id> <device>" with the card's id from
// /proc/asound/card<n>/id when there is one. An open input has a thread that
// waits for bytes and hands them to the stream.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include <tqlog.h>

#include "midi_device.h"

namespace w32mm {
namespace {

MMRESULT OpenError(int err) {
  switch (err) {
    case EBUSY: return MMSYSERR_ALLOCATED;
    case ENOENT: case ENODEV: case ENXIO: return MMSYSERR_NODRIVER;
    case ENOMEM: return MMSYSERR_NOMEM;
    default: return MMSYSERR_ERROR;
  }
}

class RawMidiIn : public MidiInDevice {
 public:
  RawMidiIn(std::string path, std::string name) : path_(std::move(path)), name_(std::move(name)) {}
  ~RawMidiIn() override { StopReader(); }
  std::string Name() const override { return name_; }
  MMRESULT Attach(const std::shared_ptr<MidiInStream> &stream) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ >= 0) return MMSYSERR_ALLOCATED;
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      _log(1, "MIDI input %s would not open (errno %d)\n", path_.c_str(), errno);
      return OpenError(errno);
    }
    fd_ = fd;
    stop_ = false;
    reader_ = std::thread([this, stream, fd] { Read(stream, fd); });
    return MMSYSERR_NOERROR;
  }
  void Detach(MidiInStream *) override { StopReader(); }

 private:
  void Read(std::shared_ptr<MidiInStream> stream, int fd) {
    uint8_t buffer[256];
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      int r = ::poll(&p, 1, 50);
      if (r <= 0) continue;
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        stream->Receive(buffer, size_t(n));
        stream->Flush();
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        // The writer went away (a FIFO) or the device failed: wait a little and look again.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  }
  void StopReader() {
    std::thread reader;
    int fd;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      reader = std::move(reader_);
      fd = fd_;
      fd_ = -1;
    }
    if (reader.joinable()) reader.join();
    if (fd >= 0) ::close(fd);
  }

  const std::string path_, name_;
  std::mutex mutex_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

class RawMidiOut : public MidiOutDevice {
 public:
  RawMidiOut(std::string path, std::string name) : path_(std::move(path)), name_(std::move(name)) {}
  ~RawMidiOut() override { Close(); }
  std::string Name() const override { return name_; }
  MMRESULT Open() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ >= 0) return MMSYSERR_ALLOCATED;
    int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      _log(1, "MIDI output %s would not open (errno %d)\n", path_.c_str(), errno);
      return OpenError(errno);
    }
    // Writes wait for the device; only the open must not.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    return MMSYSERR_NOERROR;
  }
  void Close() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  MMRESULT Send(const uint8_t *bytes, size_t count) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ < 0) return MMSYSERR_INVALHANDLE;
    size_t done = 0;
    while (done < count) {
      ssize_t n = ::write(fd_, bytes + done, count - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const int err = n < 0 ? errno : 0;
        _log(1, "MIDI output %s: write failed (errno %d)\n", path_.c_str(), err);
        // The device is gone (unplugged, its line closed): it must be opened again.
        return err == EIO || err == ENODEV || err == ENXIO ? MMSYSERR_NODRIVER : MMSYSERR_ERROR;
      }
      done += size_t(n);
    }
    return MMSYSERR_NOERROR;
  }

 private:
  const std::string path_, name_;
  std::mutex mutex_;
  int fd_ = -1;
};

std::string CardId(int card) {
  std::ifstream in("/proc/asound/card" + std::to_string(card) + "/id");
  std::string id;
  std::getline(in, id);
  return id.empty() ? std::to_string(card) : id;
}

}  // namespace

void AddRawMidiDevices(std::vector<std::shared_ptr<MidiInDevice>> *in,
                       std::vector<std::shared_ptr<MidiOutDevice>> *out) {
  // Device objects are kept per path, so an open device survives a new listing.
  static std::mutex lock;
  static std::map<std::string, std::pair<std::shared_ptr<MidiInDevice>, std::shared_ptr<MidiOutDevice>>> made;
  const char *dirEnv = std::getenv("KA_RAWMIDI_DIR");
  const std::string dir = dirEnv != nullptr && *dirEnv ? dirEnv : "/dev/snd";
  DIR *d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  std::vector<std::pair<std::pair<int, int>, std::string>> found;
  while (dirent *e = ::readdir(d)) {
    int card, device, used = 0;
    if (std::sscanf(e->d_name, "midiC%dD%d%n", &card, &device, &used) == 2 && e->d_name[used] == '\0')
      found.push_back({{card, device}, e->d_name});
  }
  ::closedir(d);
  std::sort(found.begin(), found.end());
  std::lock_guard<std::mutex> guard(lock);
  for (auto &f : found) {
    const std::string path = dir + "/" + f.second;
    auto &slot = made[path];
    if (!slot.first) {
      std::string name = "MIDI " + CardId(f.first.first) + " " + std::to_string(f.first.second);
      slot.first = std::make_shared<RawMidiIn>(path, name);
      slot.second = std::make_shared<RawMidiOut>(path, name);
    }
    in->push_back(slot.first);
    out->push_back(slot.second);
  }
}

}  // namespace w32mm
