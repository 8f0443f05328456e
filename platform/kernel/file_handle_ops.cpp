// Calls on an open file handle: position, size, flush, times.
#include <sys/stat.h>
#include <unistd.h>

#include "file_object.h"

// Works out the absolute target first and seeks once at the end, so a rejected move leaves the
// position as it was.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
  FileObject* f = W32LookupFile(file);
  if (!f) return INVALID_SET_FILE_POINTER;
  // The low half is widened as unsigned, so its top bit does not spill into the high half: high 1
  // and low 0 give 4294967296. Without a high part the distance is a signed 32-bit number.
  int64_t move = distanceHigh ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                                     static_cast<uint32_t>(distance))
                              : static_cast<int64_t>(distance);
  int64_t base = 0;
  if (method == FILE_CURRENT) {
    // Moving by zero only reads the position.
    base = lseek(f->fd(), 0, SEEK_CUR);
  } else if (method == FILE_END) {
    struct stat st;
    // The -1 leads to the shared errno check below.
    base = fstat(f->fd(), &st) == 0 ? st.st_size : -1;
  } else if (method != FILE_BEGIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (base < 0) {
    W32SetLastErrorFromErrno();
    return INVALID_SET_FILE_POINTER;
  }
  int64_t target = base + move;
  if (target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  // The limit stops one short of 0xFFFFFFFF, which is the failure value.
  if (!distanceHigh && target > 0xFFFFFFFEll) {
    // Without the high part the position must fit the 32-bit result.
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (lseek(f->fd(), target, SEEK_SET) < 0) {
    W32SetLastErrorFromErrno();
    return INVALID_SET_FILE_POINTER;
  }
  // Written only on success, so a failed call leaves the caller's high part intact.
  if (distanceHigh) *distanceHigh = static_cast<LONG>(target >> 32);
  SetLastError(ERROR_SUCCESS);  // tells a low part of 0xFFFFFFFF from a failure
  return static_cast<DWORD>(target & 0xFFFFFFFF);
}

BOOL SetEndOfFile(HANDLE file) {
  FileObject* f = W32LookupFile(file);
  if (!f) return FALSE;
  // Cuts or extends the file at the current position; bytes added by ftruncate read as zero.
  off_t at = lseek(f->fd(), 0, SEEK_CUR);
  if (at < 0 || ftruncate(f->fd(), at) != 0) {
    W32SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  FileObject* f = W32LookupFile(file);
  if (!f) return INVALID_FILE_SIZE;
  struct stat st;
  if (fstat(f->fd(), &st) != 0) {
    W32SetLastErrorFromErrno();
    return INVALID_FILE_SIZE;
  }
  // A size of 5368709120 splits into high 1 and low 1073741824.
  uint64_t size = static_cast<uint64_t>(st.st_size);
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  // A low part of 0xFFFFFFFF equals INVALID_FILE_SIZE, so callers need the last error to tell them
  // apart.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL FlushFileBuffers(HANDLE file) {
  FileObject* f = W32LookupFile(file);
  if (!f) return FALSE;
  if (fsync(f->fd()) != 0) {
    W32SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  FileObject* f = W32LookupFile(file);
  if (!f) return FALSE;
  struct stat st;
  if (fstat(f->fd(), &st) != 0) {
    W32SetLastErrorFromErrno();
    return FALSE;
  }
  // Linux keeps no creation time here: the last status change stands in.
  if (creation) *creation = W32FileTimeFromTimespec(st.st_ctim);
  // Each output may be null when the caller does not want it.
  if (lastAccess) *lastAccess = W32FileTimeFromTimespec(st.st_atim);
  if (lastWrite) *lastWrite = W32FileTimeFromTimespec(st.st_mtim);
  return TRUE;
}
