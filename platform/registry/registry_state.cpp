// The process-wide registry.
#include "registry_state.h"

#include <cstdlib>

#include "registry_file.h"

namespace w32reg {

// Holds one registry for the whole process and opens its database on first use. The W32Registry
// functions and the Run template reach it through Get and work under one mutex, sharing the store,
// the handles, the remembered open error and the pending notice. ResolveKey takes no lock of its
// own and works on the store and handles it is given.
Registry &Registry::Get() {
  // Lives until the process ends; at a normal end the file is closed, which
  // folds the write-ahead log into it, so the settings stand in the file
  // itself and not only in "<file>-wal".
  static Registry *registry = [] {
    auto *created = new Registry;
    std::atexit([] { Get().Close(); });
    return created;
  }();
  return *registry;
}

// Callers must already hold mutex_, which is not recursive.
LONG Registry::EnsureOpen() {
  if (store_) return ERROR_SUCCESS;
  if (openError_ != 0) return openError_;
  std::string path = ResolveRegistryPath();
  OpenedFile opened = OpenRegistryFile(path);
  // Stored before the result is checked, so a failed open can leave a notice too; an empty one
  // does not wipe out a notice still waiting.
  if (!opened.notice.empty()) notice_ = opened.notice;
  if (!opened.db) {
    openError_ = opened.error;
    return openError_;
  }
  store_ = std::make_unique<RegistryStore>(std::move(opened.db), path);
  return ERROR_SUCCESS;
}

LONG Registry::Open() {
  std::lock_guard<std::mutex> lock(mutex_);
  return EnsureOpen();
}

void Registry::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  store_.reset();
  handles_.Clear();
  openError_ = 0;
}

std::string Registry::Path() {
  std::lock_guard<std::mutex> lock(mutex_);
  return store_ ? store_->path() : ResolveRegistryPath();
}

std::string Registry::TakeNotice() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string notice;
  notice.swap(notice_);
  return notice;
}

LONG ResolveKey(RegistryStore &store, const HandleTable &handles, HKEY key, REGSAM need,
                int64_t *id) {
  auto open = handles.Find(key);
  if (!open) return ERROR_INVALID_HANDLE;
  // Every needed bit must be granted: need 3 with access 1 leaves 1, which is not 3, so access is
  // denied.
  if ((open->access & need) != need) return ERROR_ACCESS_DENIED;
  // KeyExists can throw SqlError, which RegistryStore::Transact turns into an error code.
  if (!PredefinedKeyId(key) && !store.KeyExists(open->id)) return ERROR_KEY_DELETED;
  *id = open->id;
  return ERROR_SUCCESS;
}

}  // namespace w32reg

W32_API LONG W32RegistryOpen() { return w32reg::Registry::Get().Open(); }
W32_API void W32RegistryClose() { w32reg::Registry::Get().Close(); }
W32_API std::string W32RegistryPath() { return w32reg::Registry::Get().Path(); }
W32_API std::string W32RegistryTakeStartupNotice() { return w32reg::Registry::Get().TakeNotice(); }
