// Calls on files and folders by name.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "file_object.h"

namespace {

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Reads errno, so nothing that may change it can come between the failed call and this one.
BOOL FailFromErrno(const std::string& path) {
  W32SetPathError(path);
  return FALSE;
}

// Copies the contents, permissions and modification time of one file to a
// new one; the target is created or truncated.
BOOL CopyContents(const std::string& from, const std::string& to, bool failIfExists) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return FailFromErrno(from);
  struct stat st;
  fstat(in, &st);
  // There is no O_TRUNC, so an existing target keeps its contents until the sharing check below
  // has passed. O_EXCL refuses a target that appeared after the caller's own check.
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : 0), st.st_mode & 0777);
  if (out < 0) {
    // Saved because close may change errno.
    int err = errno;
    close(in);
    if (err == EEXIST) return Fail(ERROR_FILE_EXISTS);
    errno = err;
    return FailFromErrno(to);
  }
  struct stat target;
  fstat(out, &target);
  // Asks as a writer that lets others only read: it fails if an open handle of the target can
  // write or does not share writing.
  if (FileObject::CheckSharing(target.st_dev, target.st_ino, GENERIC_WRITE, FILE_SHARE_READ) != ERROR_SUCCESS) {
    close(in);
    close(out);
    return Fail(ERROR_SHARING_VIOLATION);
  }
  if (ftruncate(out, 0) != 0) {
    int err = errno;
    close(in);
    close(out);
    errno = err;
    return FailFromErrno(to);
  }
  std::vector<char> buffer(1 << 16);
  BOOL ok = TRUE;
  for (;;) {
    ssize_t r = read(in, buffer.data(), buffer.size());
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      if (r < 0) ok = FALSE;
      break;
    }
    // One write may take only part of the block, so the rest is offered again.
    for (ssize_t done = 0; done < r;) {
      ssize_t w = write(out, buffer.data() + done, static_cast<size_t>(r - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        ok = FALSE;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  // Keeps the error of a failed read or write from being overwritten by the calls below.
  int err = errno;
  // The mode given to open is reduced by the umask and ignored for an existing file, so it is set
  // again here.
  fchmod(out, st.st_mode & 0777);
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  // This must follow the last write, which would set a new modification time.
  futimens(out, times);
  close(in);
  // Closing can report a delayed write error. It counts only if nothing failed earlier, so the
  // first error is the one reported.
  if (close(out) != 0 && ok) {
    ok = FALSE;
    err = errno;
  }
  if (!ok) SetLastError(W32ErrorFromErrno(err));
  return ok;
}

}  // namespace

BOOL DeleteFile(LPCSTR name) {
  if (!name) return Fail(ERROR_INVALID_PARAMETER);
  std::string path = W32MapPath(name);
  struct stat st;
  // Like unlink, lstat works on a symbolic link itself, not on what it points to.
  if (lstat(path.c_str(), &st) != 0) return FailFromErrno(path);
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  // Unlinking an open file succeeds on Linux, so the refusal has to come from this check.
  DWORD sharing = FileObject::CheckDelete(st.st_dev, st.st_ino);
  if (sharing != ERROR_SUCCESS) return Fail(sharing);
  if (unlink(path.c_str()) != 0) return FailFromErrno(path);
  return TRUE;
}

BOOL MoveFile(LPCSTR existing, LPCSTR newName) {
  if (!existing || !newName) return Fail(ERROR_INVALID_PARAMETER);
  std::string from = W32MapPath(existing);
  std::string to = W32MapPath(newName);
  struct stat st;
  if (lstat(from.c_str(), &st) != 0) return FailFromErrno(from);
  struct stat dest;
  // Plain rename would silently replace an existing target.
  if (lstat(to.c_str(), &dest) == 0) {
    // Renaming a file to another spelling of its own name is allowed.
    if (!(dest.st_dev == st.st_dev && dest.st_ino == st.st_ino)) return Fail(ERROR_ALREADY_EXISTS);
  }
  // The flag makes the kernel refuse a target that was created after the lstat above.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return TRUE;
  // EINVAL can also mean a folder moved into itself; the plain rename then fails as well, and its
  // errno goes on to the tests below.
  if (errno == EINVAL || errno == ENOSYS) {
    if (rename(from.c_str(), to.c_str()) == 0) return TRUE;  // file system without RENAME_NOREPLACE
  }
  if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
  // CopyContents handles only file contents, so a folder falls through and ends as
  // ERROR_NOT_SAME_DEVICE.
  if (errno == EXDEV && !S_ISDIR(st.st_mode)) {
    // Another file system: copy, then remove the original.
    if (!CopyContents(from, to, true)) return FALSE;
    // The original goes only after the copy has fully succeeded.
    if (unlink(from.c_str()) != 0) return FailFromErrno(from);
    return TRUE;
  }
  return FailFromErrno(to);
}

BOOL CopyFile(LPCSTR existing, LPCSTR newName, BOOL failIfExists) {
  if (!existing || !newName) return Fail(ERROR_INVALID_PARAMETER);
  std::string from = W32MapPath(existing);
  std::string to = W32MapPath(newName);
  struct stat src, dest;
  // Unlike MoveFile, this follows symbolic links, so the contents behind a link are copied.
  if (stat(from.c_str(), &src) != 0) return FailFromErrno(from);
  if (S_ISDIR(src.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (stat(to.c_str(), &dest) == 0) {
    // Tested before the same-file case, so copying a file onto itself with failIfExists reports
    // ERROR_FILE_EXISTS.
    if (failIfExists) return Fail(ERROR_FILE_EXISTS);
    // Copying a file onto itself would truncate it before reading it.
    if (dest.st_dev == src.st_dev && dest.st_ino == src.st_ino) return Fail(ERROR_SHARING_VIOLATION);
    if (S_ISDIR(dest.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  }
  // The source may be open elsewhere only for reading, and its handles must share reading.
  if (FileObject::CheckSharing(src.st_dev, src.st_ino, GENERIC_READ, FILE_SHARE_READ) != ERROR_SUCCESS)
    return Fail(ERROR_SHARING_VIOLATION);
  return CopyContents(from, to, failIfExists != FALSE);
}

DWORD GetFileAttributes(LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string path = W32MapPath(name);
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    // An empty path skips stat, so errno has to be set by hand.
    if (path.empty()) errno = ENOENT;
    W32SetPathError(path);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  // Only EACCES counts, so a file on a read-only file system does not get the attribute for that
  // reason.
  if (access(path.c_str(), W_OK) != 0 && errno == EACCES) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  if (!path) return Fail(ERROR_INVALID_PARAMETER);
  std::string mapped = W32MapPath(path);
  if (mapped.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  if (mkdir(mapped.c_str(), 0777) != 0) {
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    // Only the last folder is created; ENOENT means that a parent is missing.
    if (errno == ENOENT) return Fail(ERROR_PATH_NOT_FOUND);
    return FailFromErrno(mapped);
  }
  return TRUE;
}

BOOL RemoveDirectory(LPCSTR path) {
  if (!path) return Fail(ERROR_INVALID_PARAMETER);
  std::string mapped = W32MapPath(path);
  struct stat st;
  if (lstat(mapped.c_str(), &st) != 0) return FailFromErrno(mapped);
  if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY);
  if (rmdir(mapped.c_str()) != 0) {
    // POSIX lets rmdir report a non-empty folder with either value.
    if (errno == ENOTEMPTY || errno == EEXIST) return Fail(ERROR_DIR_NOT_EMPTY);
    return FailFromErrno(mapped);
  }
  return TRUE;
}
