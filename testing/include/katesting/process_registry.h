// One registry for the whole test process: points the registry at a fresh
// file before anything opens it, and offers small helpers to look at it
// directly. A TempRegistry of one test stands in front of it for that test.
#pragma once

#include <katesting/temp_registry.h>
#include <win32/registry.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace test_registry {

// One private registry for every test of the process; kept to its end, since
// static objects may still use the registry while the process ends.
inline const std::string& folder() {
  static const katesting::TempRegistry* registry = [] {
    auto* made = new katesting::TempRegistry;
    if (!made->made()) {
      // Never fall back to a shared file: another test process would write into it.
      std::fputs("no temporary folder for the test registry\n", stderr);
      std::abort();
    }
    return made;
  }();
  return registry->folder();
}

// Runs at static initialisation, before any test touches the registry.
inline const bool kReady = !folder().empty();

inline bool keyExists(const std::string& path) {
  HKEY h = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

// The raw stored bytes of a value as text, or "<missing>".
inline std::string rawValue(const std::string& path, const char* name) {
  HKEY h = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return "<missing>";
  char buffer[4096];
  DWORD size = sizeof buffer;
  LONG e = RegQueryValueEx(h, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(h);
  if (e != ERROR_SUCCESS) return "<missing>";
  std::string s(buffer, size);
  while (!s.empty() && s.back() == '\0') s.pop_back();
  return s;
}

inline void setRaw(const std::string& path, const char* name, DWORD type, const void* data, DWORD size) {
  HKEY h = nullptr;
  DWORD disposition = 0;
  RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, &disposition);
  RegSetValueEx(h, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(h);
}

}  // namespace test_registry
