// Errors of calls on paths, and the copy-out helper of the Get... calls.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "kernel_internal.h"

DWORD W32PathError(int err, const std::string& mappedPath) {
  if (err == ENOENT) {
    // The file is missing; when its folder is missing too, the path is.
    std::string trimmed = mappedPath;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    if (slash != std::string::npos && slash > 0) {
      struct stat st;
      std::string folder = trimmed.substr(0, slash);
      if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
    }
    return ERROR_FILE_NOT_FOUND;
  }
  return W32ErrorFromErrno(err);
}

DWORD W32SetPathError(const std::string& mappedPath) {
  DWORD error = W32PathError(errno, mappedPath);
  SetLastError(error);
  return error;
}

DWORD W32CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
  memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}
