// Who and where the program runs, and ending the process.
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel_internal.h"

namespace {

constexpr DWORD kMajor = 5, kMinor = 1, kBuild = 2600;

// Copies a name the Get...Name way: *size holds the buffer size and gets the
// length written or the size needed.
BOOL CopyName(const std::string& name, LPSTR buffer, LPDWORD size, bool sizeCountsNul, DWORD tooSmallError) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!buffer || *size < name.size() + 1) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(tooSmallError);
    return FALSE;
  }
  memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size() + (sizeCountsNul ? 1 : 0));
  return TRUE;
}

}  // namespace

BOOL GetVersionEx(LPOSVERSIONINFO info) {
  if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFO)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  info->dwMajorVersion = kMajor;
  info->dwMinorVersion = kMinor;
  info->dwBuildNumber = kBuild;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  info->szCSDVersion[0] = '\0';
  return TRUE;
}

DWORD GetVersion() { return kMajor | (kMinor << 8) | (kBuild << 16); }

BOOL GetUserName(LPSTR buffer, LPDWORD size) {
  std::string name;
  struct passwd entry;
  struct passwd* found = nullptr;
  char text[1024];
  if (getpwuid_r(geteuid(), &entry, text, sizeof text, &found) == 0 && found && found->pw_name)
    name = found->pw_name;
  else if (const char* user = getenv("USER"))
    name = user;
  if (name.empty()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  return CopyName(name, buffer, size, true, ERROR_INSUFFICIENT_BUFFER);
}

BOOL GetComputerName(LPSTR buffer, LPDWORD size) {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) {
    W32SetLastErrorFromErrno();
    return FALSE;
  }
  std::string name = host;
  name = name.substr(0, name.find('.'));
  return CopyName(name, buffer, size, false, ERROR_BUFFER_OVERFLOW);
}

DWORD GetEnvironmentVariable(LPCSTR name, LPSTR buffer, DWORD size) {
  const char* value = name ? getenv(name) : nullptr;
  if (!value) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  return W32CopyOut(value, buffer, size);
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  if (buffer && size) buffer[0] = '\0';
  SetLastError(ERROR_PATH_NOT_FOUND);
  return 0;
}

UINT GetSystemDirectory(LPSTR buffer, UINT size) {
  if (buffer && size) buffer[0] = '\0';
  SetLastError(ERROR_PATH_NOT_FOUND);
  return 0;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

void ExitProcess(UINT exitCode) { exit(static_cast<int>(exitCode)); }

// Ends the process at once, without running exit handlers, after saying why.
void FatalExit(int exitCode) {
  fprintf(stderr, "FatalExit(%d)\n", exitCode);
  fflush(nullptr);
  _exit(exitCode);
}

// A debugger's lines: a user's terminal shows them only when KA_DEBUG_OUTPUT
// is set (to anything but "" or "0").
void OutputDebugString(LPCSTR text) {
  static const bool wanted = [] {
    const char* value = getenv("KA_DEBUG_OUTPUT");
    return value && *value && strcmp(value, "0") != 0;
  }();
  if (!text || !wanted) return;
  fputs(text, stderr);
  fflush(stderr);
}
