// CreateFile: device names first, then files on mapped paths.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_object.h"

namespace {

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE CreateFile(LPCSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD flags,
                  HANDLE) {
  if (!name) return Fail(ERROR_INVALID_PARAMETER);
  // Device names are tried before the creation check and path mapping, so these never see a name
  // that opened as a device.
  if (HANDLE device = W32OpenDevice(name, access, creation, flags)) return device;

  if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING) return Fail(ERROR_INVALID_PARAMETER);
  // Neither overlapped I/O nor delete-on-close is done here.
  if (flags & (FILE_FLAG_OVERLAPPED | FILE_FLAG_DELETE_ON_CLOSE)) return Fail(ERROR_INVALID_PARAMETER);
  bool wantsWrite = (access & (GENERIC_WRITE | GENERIC_ALL)) != 0;
  bool wantsRead = (access & (GENERIC_READ | GENERIC_ALL)) != 0;
  if (creation == TRUNCATE_EXISTING && !wantsWrite) return Fail(ERROR_INVALID_PARAMETER);

  std::string path = W32MapPath(name);
  if (path.empty()) return Fail(ERROR_PATH_NOT_FOUND);

  struct stat before;
  bool existed = stat(path.c_str(), &before) == 0;
  if (existed && S_ISDIR(before.st_mode) && !(flags & FILE_FLAG_BACKUP_SEMANTICS)) return Fail(ERROR_ACCESS_DENIED);
  if (existed && creation == CREATE_NEW) return Fail(ERROR_FILE_EXISTS);

  // Truncation is only noted here instead of passing O_TRUNC to open, because open would empty the
  // file before the sharing check.
  bool truncate = creation == TRUNCATE_EXISTING || (creation == CREATE_ALWAYS && existed);
  int oflags = O_CLOEXEC;
  // CREATE_ALWAYS with only GENERIC_READ on an existing file still opens O_RDWR, since ftruncate
  // needs a writable descriptor.
  if (wantsWrite || truncate)
    oflags |= wantsRead || !wantsWrite ? O_RDWR : O_WRONLY;
  else
    oflags |= O_RDONLY;
  if (creation == CREATE_NEW) oflags |= O_CREAT | O_EXCL;
  if (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) oflags |= O_CREAT;
  if (flags & FILE_FLAG_WRITE_THROUGH) oflags |= O_DSYNC;
  // A folder gets this far only with FILE_FLAG_BACKUP_SEMANTICS. It replaces the flags built
  // above, since open refuses a folder for writing.
  if (existed && S_ISDIR(before.st_mode)) oflags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;

  int fd = open(path.c_str(), oflags, mode);
  if (fd < 0) {
    // O_EXCL catches a file that appeared after the stat above.
    if (errno == EEXIST) return Fail(ERROR_FILE_EXISTS);
    if (errno == EISDIR) return Fail(ERROR_ACCESS_DENIED);
    W32SetPathError(path);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  fstat(fd, &st);
  // Sharing is checked before anything changes the file.
  DWORD sharing = FileObject::CheckSharing(st.st_dev, st.st_ino, access, shareMode);
  if (sharing != ERROR_SUCCESS) {
    // No FileObject owns the descriptor yet, so each failure from here on must close it.
    close(fd);
    return Fail(sharing);
  }
  if (truncate && ftruncate(fd, 0) != 0) {
    // The error is taken before close, which may change errno.
    W32SetLastErrorFromErrno();
    close(fd);
    return INVALID_HANDLE_VALUE;
  }
  // The object now owns the descriptor, and its entry makes later opens respect this share mode.
  HANDLE h = W32InsertObject(new FileObject(fd, access, shareMode, st.st_dev, st.st_ino));
  // The last error is set on success too, so that callers can tell an opened file from a created
  // one.
  SetLastError(existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                  : ERROR_SUCCESS);
  return h;
}
