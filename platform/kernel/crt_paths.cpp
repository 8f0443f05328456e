// C runtime calls on program paths.
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "kernel_internal.h"
#include <win32/crt.h>

namespace {

// The returned string is a temporary that lives until the end of the calling expression, so its
// c_str() stays valid for the whole C call.
std::string Mapped(const char* path) { return W32MapPath(path); }

}  // namespace

FILE* w32_fopen(const char* path, const char* mode) {
  // These functions report failure through errno, as the C runtime does, and leave the thread's
  // last error alone.
  if (!path || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  return fopen(Mapped(path).c_str(), mode);
}

int w32_access(const char* path, int mode) {
  if (!path) {
    errno = EINVAL;
    return -1;
  }
  return access(Mapped(path).c_str(), mode);
}

int w32_stat(const char* path, struct stat* info) {
  if (!path || !info) {
    errno = EINVAL;
    return -1;
  }
  return stat(Mapped(path).c_str(), info);
}

int w32_remove(const char* path) {
  if (!path) {
    errno = EINVAL;
    return -1;
  }
  return remove(Mapped(path).c_str());
}

int w32_rename(const char* from, const char* to) {
  if (!from || !to) {
    errno = EINVAL;
    return -1;
  }
  // Both temporaries live until rename returns.
  return rename(Mapped(from).c_str(), Mapped(to).c_str());
}
