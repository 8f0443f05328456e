// Handing names and data to the caller's buffers, with the documented sizes.
#include "registry_buffers.h"

#include <cstring>

#include <win32/registry.h>

namespace w32reg {

LONG CopyData(std::string_view bytes, LPBYTE data, LPDWORD size) {
  if (size == nullptr) return ERROR_SUCCESS;
  DWORD needed = static_cast<DWORD>(bytes.size());
  if (data != nullptr) {
    // For 5 bytes and a *size of 3, *size becomes 5 and nothing is copied.
    if (*size < needed) {
      *size = needed;
      return ERROR_MORE_DATA;
    }
    if (needed) std::memcpy(data, bytes.data(), needed);
  }
  *size = needed;
  return ERROR_SUCCESS;
}

LONG CopyName(std::string_view name, LPSTR buffer, LPDWORD length) {
  // The terminator needs room as well: "abc" requires a *length of 4, yet 3 is reported on
  // success.
  if (name.size() + 1 > *length) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.data(), name.size());
  // A string_view need not end in a terminator, so one is added here.
  buffer[name.size()] = '\0';
  *length = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace w32reg
