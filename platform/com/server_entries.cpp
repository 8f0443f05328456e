// A server's registration written from a table of entries with placeholders.
#include <limits.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <win32/com.h>
#include <win32/kernel.h>

#include "com_internal.h"

namespace {

const char* OrEmpty(const char* text) { return text ? text : ""; }

bool HasDefaultValue(const std::string& key) {
  std::string text;
  // Only the return value counts here; the text that was read is dropped.
  return W32RegGetClassesText(key.c_str(), nullptr, &text);
}

// Parent keys come before their subkeys, and the null key ends the loops that walk the table.
// Registering and unregistering share it, so a row added here is covered by both.
const W32RegEntry kDispatchObject[] = {
    {"%2", "%5"},
    {"%2\\CLSID", "%1"},
    {"CLSID\\%1", "%5"},
    {"CLSID\\%1\\ProgID", "%2"},
    {"CLSID\\%1\\LocalServer32", "%3 /Automation"},
    {nullptr, nullptr},
};

}  // namespace

// Works in one pass from left to right, so an inserted name is never scanned for placeholders
// itself. With the class name "Gauge.App", "%2\CLSID" becomes "Gauge.App\CLSID", and "%%1" becomes
// "%1". Null text gives an empty string.
std::string W32ExpandServerText(const W32ServerNames& names, const char* text) {
  std::string out;
  for (const char* p = OrEmpty(text); *p; ++p) {
    // A single % at the very end is kept as text. Without the p[1] test the step below would land
    // on the terminator and the loop would run past it.
    if (*p != '%' || !p[1]) {
      out += *p;
      continue;
    }
    ++p;
    switch (*p) {
      case '1': out += W32GuidToText(names.clsid); break;
      case '2': out += OrEmpty(names.className); break;
      case '3':
        if (names.modulePath) {
          out += names.modulePath;
        } else {
          char program[PATH_MAX];
          DWORD n = GetModuleFileName(nullptr, program, sizeof program);
          // Zero means failure, and a length that fills the buffer means a cut path; in both cases
          // %3 adds nothing.
          if (n > 0 && n < sizeof program) out += program;
        }
        break;
      case '4': out += OrEmpty(names.shortTypeName); break;
      case '5': out += OrEmpty(names.longTypeName); break;
      case '%': out += '%'; break;
      default:  // not a placeholder: kept as written
        out += '%';
        out += *p;
        break;
    }
  }
  return out;
}

HRESULT W32RegisterServerEntries(const W32ServerNames& names, const W32RegEntry* ifMissing,
                                 const W32RegEntry* overwrite) {
  // The class name has to stay one key name, since a backslash in it would add a level to every
  // key built from %2.
  if (!names.className || !*names.className || strchr(names.className, '\\')) return E_INVALIDARG;
  for (const W32RegEntry* e = ifMissing; e && e->key; ++e) {
    std::string key = W32ExpandServerText(names, e->key);
    if (HasDefaultValue(key)) continue;
    std::string value = W32ExpandServerText(names, e->value);
    HRESULT hr = W32RegSetClassesText(key.c_str(), nullptr, e->value ? value.c_str() : nullptr);
    if (FAILED(hr)) return hr;
  }
  // Runs second, so an entry here replaces what the first pass wrote or kept under the same key.
  for (const W32RegEntry* e = overwrite; e && e->key; ++e) {
    std::string key = W32ExpandServerText(names, e->key);
    std::string value = W32ExpandServerText(names, e->value);
    HRESULT hr = W32RegSetClassesText(key.c_str(), nullptr, e->value ? value.c_str() : nullptr);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT W32UnregisterServerEntries(const W32ServerNames& names, const W32RegEntry* entries) {
  if (!names.className || !*names.className || strchr(names.className, '\\')) return E_INVALIDARG;
  HRESULT result = S_FALSE;
  for (const W32RegEntry* e = entries; e && e->key; ++e) {
    std::string key = W32ExpandServerText(names, e->key);
    // The second argument is the number of separators in the expanded key: 0 for "%2", 1 for
    // "CLSID\%1", 2 for "CLSID\%1\ProgID".
    HRESULT hr = W32RemoveClassesTree(key, static_cast<int>(std::count(key.begin(), key.end(), '\\')));
    if (FAILED(hr)) return hr;
    // One S_OK is enough for the whole call to report S_OK; otherwise it stays S_FALSE.
    if (hr == S_OK) result = S_OK;
  }
  return result;
}

HRESULT W32RegisterProgramServer(REFCLSID clsid, const char* progId, const char* description) {
  // Without a module path, %3 falls back to the path of the running program.
  W32ServerNames names{clsid, progId, nullptr, description, nullptr};
  return W32RegisterServerEntries(names, nullptr, kDispatchObject);
}

HRESULT W32UnregisterProgramServer(REFCLSID clsid, const char* progId) {
  W32ServerNames names{clsid, progId, nullptr, nullptr, nullptr};
  return W32UnregisterServerEntries(names, kDispatchObject);
}
