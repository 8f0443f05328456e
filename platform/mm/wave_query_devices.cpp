// Wave devices that only answer queries: a seam for tests of code that probes devices.
#include <mutex>

#include "wave_device.h"

namespace w32mm {
namespace {

class QueryDevice : public WaveDevice {
 public:
  QueryDevice(std::string name, W32WaveFormatFilter accepts, void *context)
      : name_(std::move(name)), accepts_(accepts), context_(context) {}
  std::string Name() const override { return name_; }
  WORD Channels() const override { return 2; }
  // Copies the format into the plain struct the filter takes and passes its address, so the filter
  // sees a temporary that ends with this call. A null filter rejects every format.
  MMRESULT Supports(const PcmFormat &f) const override {
    W32WaveFormatInfo info{f.rate, f.channels, f.containerBits, f.validBits, f.extensible, f.isFloat};
    return accepts_ != nullptr && accepts_(context_, &info) ? MMSYSERR_NOERROR : WAVERR_BADFORMAT;
  }
  // There is nothing behind the device to play or record.
  MMRESULT Attach(const std::shared_ptr<WaveStream> &) override { return MMSYSERR_NODRIVER; }
  // Has nothing to undo, because Attach refuses every stream.
  void Detach(WaveStream *) override {}

 private:
  const std::string name_;
  const W32WaveFormatFilter accepts_;
  void *const context_;
};

std::mutex lock;
// Index 0 holds the output devices and index 1 the input devices; both lists are guarded by lock.
std::vector<std::shared_ptr<WaveDevice>> added[2];

}  // namespace

// Appends to what the caller already has. The shared pointers are copied, so a device stays alive
// for its holders after W32WaveRemoveQueryDevices clears the lists.
void AddQueryDevices(bool input, std::vector<std::shared_ptr<WaveDevice>> &devices) {
  std::lock_guard<std::mutex> guard(lock);
  const auto &list = added[input ? 1 : 0];
  devices.insert(devices.end(), list.begin(), list.end());
}

}  // namespace w32mm

using namespace w32mm;

void W32WaveAddQueryDevice(BOOL input, const char *name, W32WaveFormatFilter accepts, void *context) {
  {
    std::lock_guard<std::mutex> guard(lock);
    // A null name becomes an empty one, since building a std::string from a null pointer is
    // undefined.
    added[input ? 1 : 0].push_back(std::make_shared<QueryDevice>(name != nullptr ? name : "", accepts, context));
  }
  // Called with the lock released: the mutex is not recursive, so a path from here into
  // AddQueryDevices would otherwise deadlock.
  WaveDevices(input != FALSE, true);
}

void W32WaveRemoveQueryDevices(void) {
  {
    std::lock_guard<std::mutex> guard(lock);
    added[0].clear();
    added[1].clear();
  }
  WaveDevices(false, true);
  WaveDevices(true, true);
}
