/*
 * Writes and reads whole files through Win32 handles, opened and closed within each call. Success
 * is reported only after the system's results are checked.
 */
#include "eqp_file_io.h"

#include <win32/kernel.h>

namespace plugin {

bool WriteEqpFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  HANDLE handle = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD count = 0;
  bool written =
      WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) && count == bytes.size();
  // CloseHandle stands first so that the handle is closed even after a failed write; the file can
  // then be deleted.
  written = CloseHandle(handle) && written;
  // A part of a program is no program: the file goes.
  if (!written) DeleteFile(path.c_str());
  return written;
}

bool ReadEqpFile(const std::string& path, size_t max, std::vector<uint8_t>* bytes) {
  HANDLE handle = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bytes->assign(max, 0);
  DWORD read = 0;
  const bool ok = ReadFile(handle, bytes->data(), static_cast<DWORD>(max), &read, nullptr);
  CloseHandle(handle);
  // Drops the zero padding: a 60-byte file read with max 104 leaves 60 bytes, a failed read none.
  bytes->resize(ok ? read : 0);
  return ok;
}

}  // namespace plugin
