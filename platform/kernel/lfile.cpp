// The 16-bit style file calls on top of the handle calls.
#include "kernel_internal.h"

namespace {

// Wraps the handle calls for callers that keep files as integer HFILE values. ToHandle and ToHFile
// convert between the two forms, and the open calls translate their mode bits into CreateFile
// arguments. Failure is reported as HFILE_ERROR, with the reason left in the last error.
HANDLE ToHandle(HFILE file) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file)); }

HFILE ToHFile(HANDLE h) {
  if (h == INVALID_HANDLE_VALUE) return HFILE_ERROR;
  return static_cast<HFILE>(reinterpret_cast<intptr_t>(h));  // handle values stay small
}

DWORD ShareFromMode(int mode) {
  // The mode says what others are denied, while CreateFile wants what they are allowed, so denying
  // writes leaves FILE_SHARE_READ. Modes without one of these three values share both.
  switch (mode & 0x70) {
    case OF_SHARE_EXCLUSIVE: return 0;
    case OF_SHARE_DENY_WRITE: return FILE_SHARE_READ;
    case OF_SHARE_DENY_READ: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
}

}  // namespace

// Only bit 0 of the attribute counts, as read-only; the other bits are dropped.
HFILE _lcreat(LPCSTR path, int attribute) {
  return ToHFile(CreateFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            CREATE_ALWAYS, (attribute & 1) ? FILE_ATTRIBUTE_READONLY : 0, nullptr));
}

HFILE _lopen(LPCSTR path, int mode) {
  // The low two bits choose the access; a value that is neither write nor read-write opens for
  // reading.
  DWORD access = (mode & 3) == OF_WRITE ? GENERIC_WRITE
                 : (mode & 3) == OF_READWRITE ? GENERIC_READ | GENERIC_WRITE
                                              : GENERIC_READ;
  return ToHFile(CreateFile(path, access, ShareFromMode(mode), nullptr, OPEN_EXISTING, 0, nullptr));
}

UINT _lread(HFILE file, LPVOID buffer, UINT count) {
  DWORD got = 0;
  return ReadFile(ToHandle(file), buffer, count, &got, nullptr) ? got : static_cast<UINT>(HFILE_ERROR);
}

LONG _hread(HFILE file, LPVOID buffer, LONG count) {
  // Cast to DWORD, a count of -1 would ask for 4294967295 bytes.
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFILE_ERROR;
  }
  DWORD got = 0;
  return ReadFile(ToHandle(file), buffer, static_cast<DWORD>(count), &got, nullptr) ? static_cast<LONG>(got)
                                                                                    : HFILE_ERROR;
}

UINT _lwrite(HFILE file, LPCSTR buffer, UINT count) {
  DWORD put = 0;
  return WriteFile(ToHandle(file), buffer, count, &put, nullptr) ? put : static_cast<UINT>(HFILE_ERROR);
}

LONG _hwrite(HFILE file, LPCSTR buffer, LONG count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFILE_ERROR;
  }
  DWORD put = 0;
  return WriteFile(ToHandle(file), buffer, static_cast<DWORD>(count), &put, nullptr) ? static_cast<LONG>(put)
                                                                                    : HFILE_ERROR;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  // The high half carries the sign: -10 needs -1 here to remain -10 as a 64-bit distance.
  LONG high = offset < 0 ? -1 : 0;
  DWORD low = SetFilePointer(ToHandle(file), offset, &high, static_cast<DWORD>(origin));
  // INVALID_SET_FILE_POINTER can also be the low half of a real position, so the last error
  // decides.
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) return HFILE_ERROR;
  // A LONG cannot hold positions above 2147483647, so they are reported as an error.
  if (high != 0 || low > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFILE_ERROR;
  }
  return static_cast<LONG>(low);
}

HFILE _lclose(HFILE file) { return CloseHandle(ToHandle(file)) ? 0 : HFILE_ERROR; }
