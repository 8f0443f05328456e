// The current folder, full path names and the temporary folder.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel_internal.h"

namespace {

// Doubles the buffer until getcwd fits. An empty result means failure.
std::string CurrentFolder() {
  std::vector<char> buffer(256);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// Lexically removes "." and ".." components of an absolute path.
std::string Normalise(const std::string& absolute) {
  // For example, "/a/./b//../c/" becomes "/a/c/": ".." drops b, and empty parts vanish. At the
  // root ".." has nothing to drop. Symbolic links are not followed.
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < absolute.size()) {
    size_t slash = absolute.find('/', start);
    if (slash == std::string::npos) slash = absolute.size();
    std::string part = absolute.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string out;
  for (const std::string& part : parts) {
    out.push_back('/');
    out += part;
  }
  if (out.empty()) out.push_back('/');
  // A trailing slash is kept, as GetFullPathName uses it to tell that there is no file part.
  if (absolute.size() > 1 && absolute.back() == '/' && out != "/") out += '/';
  return out;
}

}  // namespace

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer) {
  std::string cwd = CurrentFolder();
  if (cwd.empty()) {
    W32SetLastErrorFromErrno();
    return 0;
  }
  // Returns the length without the terminator, or the size needed with it when the buffer is null
  // or too small.
  return W32CopyOut(cwd, buffer, size);
}

BOOL SetCurrentDirectory(LPCSTR path) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string mapped = W32MapPath(path);
  if (mapped.empty() || chdir(mapped.c_str()) != 0) {
    // An empty mapping skips chdir, so errno must be set here or an old value would be reported.
    if (mapped.empty()) errno = ENOENT;
    DWORD error = W32PathError(errno, mapped);
    // The target is a folder, so a missing one counts as a missing path.
    SetLastError(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
    return FALSE;
  }
  return TRUE;
}

DWORD GetFullPathName(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string mapped = W32MapPath(name);
  // A relative name is completed from the current folder, because Normalise expects an absolute
  // path.
  if (mapped.empty() || mapped[0] != '/') mapped = CurrentFolder() + "/" + mapped;
  std::string full = Normalise(mapped);
  DWORD result = W32CopyOut(full, buffer, size);
  if (filePart) {
    *filePart = nullptr;
    // A result below size means the text was copied; otherwise the pointer would lead into a
    // buffer that was never filled.
    if (buffer && result < size && full.back() != '/') *filePart = buffer + full.rfind('/') + 1;
  }
  return result;
}

DWORD GetTempPath(DWORD size, LPSTR buffer) {
  const char* tmp = getenv("TMPDIR");
  // An empty TMPDIR counts as unset. The result always ends in a slash, so callers can append a
  // file name.
  std::string path = tmp && *tmp ? tmp : "/tmp";
  if (path.back() != '/') path += '/';
  return W32CopyOut(path, buffer, size);
}
