// The process-wide registry: its database, its handles and the lock that
// lets several threads call it.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "registry_handles.h"
#include "registry_store.h"

namespace w32reg {

class Registry {
 public:
  static Registry &Get();

  // Runs fn(store, handles) under the lock, opening the file first if
  // needed; returns fn's result or the error of opening.
  template <class Fn>
  LONG Run(Fn &&fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    LONG error = EnsureOpen();
    if (error != 0) return error;
    return fn(*store_, handles_);
  }

  LONG Open();
  void Close();
  std::string Path();
  std::string TakeNotice();

 private:
  LONG EnsureOpen();

  std::mutex mutex_;
  std::unique_ptr<RegistryStore> store_;
  HandleTable handles_;
  LONG openError_ = 0;  // a failed open is not tried again until Close
  std::string notice_;
};

// The key `key` names, checked to be open with the rights `need` and to
// still exist; an error code otherwise.
LONG ResolveKey(RegistryStore &store, const HandleTable &handles, HKEY key, REGSAM need,
                int64_t *id);

}  // namespace w32reg
