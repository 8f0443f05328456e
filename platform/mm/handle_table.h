// Handles of open devices: opaque values that name an entry until it is removed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace w32mm {

// Handle values are never reused, so a closed handle stays invalid.
template <typename Entry>
class HandleTable {
 public:
  // A fresh handle value (not yet naming anything).
  void *Reserve() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reinterpret_cast<void *>(uintptr_t(base_ + 16 * ++last_));
  }
  void Insert(void *handle, std::shared_ptr<Entry> entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_[handle] = std::move(entry);
  }
  std::shared_ptr<Entry> Find(const void *handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(handle);
    return it == entries_.end() ? nullptr : it->second;
  }
  void Remove(const void *handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.erase(handle);
  }
  explicit HandleTable(uintptr_t base) : base_(base) {}

 private:
  std::mutex mutex_;
  std::map<const void *, std::shared_ptr<Entry>> entries_;
  const uintptr_t base_;
  uintptr_t last_ = 0;
};

}  // namespace w32mm
