/*
 * Forks a child that opens the registry file, looks up one value and sends its text back through a
 * pipe, while the parent collects it until end of file and then reaps the child.
 */
#include "stored_value.h"

#include <win32/registry.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace programtest {

std::string StoredValue(const std::string& registryFile, const std::string& key, const char* name) {
  int fds[2];
  if (pipe(fds) != 0) return "<pipe>";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // Must precede the child's first registry call; the parent's environment stays unchanged.
    setenv("KA_REGISTRY", registryFile.c_str(), 1);
    std::string value = "<missing>";
    HKEY h = nullptr;
    const std::string path = "Software\\VEL\\VEL-Tessra\\Quentro5\\DuriRova\\Quentro1\\" + key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h) == ERROR_SUCCESS) {
      char text[256] = "";
      DWORD size = sizeof text;
      if (RegQueryValueEx(h, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS)
        value = text;
      RegCloseKey(h);
    }
    ssize_t put = write(fds[1], value.data(), value.size());
    // Skips exit handlers and stdio buffers inherited from the parent, which would otherwise run
    // or flush twice.
    _exit(put == static_cast<ssize_t>(value.size()) ? 0 : 1);
  }
  // While the parent held this write end open, the read loop would never see end of file.
  close(fds[1]);
  std::string text;
  char buffer[128];
  ssize_t got;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return text;
}

}  // namespace programtest
