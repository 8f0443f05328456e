/*
 * Reads and writes an open descriptor and applies the share modes among this process's own
 * handles. CreateFile calls CheckSharing before it builds a FileObject; the constructor then
 * enters the open in a process-wide list, and the destructor takes it out. The deletion check
 * reads the same list. Entries are matched by device and inode, so two names of one file share the
 * same rules. A single mutex guards the list.
 */
#include "file_object.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace {

// Access rights that matter for sharing: reading, writing and deleting.
constexpr DWORD kRead = 1, kWrite = 2;

// Only the generic bits count. An open without them gives 0 and conflicts with no share mode,
// though its own share mode still binds others.
DWORD Rights(DWORD access) {
  DWORD r = 0;
  if (access & (GENERIC_READ | GENERIC_ALL)) r |= kRead;
  if (access & (GENERIC_WRITE | GENERIC_ALL)) r |= kWrite;
  return r;
}

bool Allows(DWORD share, DWORD rights) {
  if ((rights & kRead) && !(share & FILE_SHARE_READ)) return false;
  if ((rights & kWrite) && !(share & FILE_SHARE_WRITE)) return false;
  return true;
}

// The object pointer only identifies the entry for removal; the list does not own it.
struct OpenFile {
  const FileObject* object;
  dev_t device;
  ino_t inode;
  DWORD access;
  DWORD share;
};

// The mutex and the list are never destroyed, so handles closed during process exit can still use
// them.
std::mutex& Lock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}
std::vector<OpenFile>& OpenFiles() {
  static std::vector<OpenFile>* files = new std::vector<OpenFile>;
  return *files;
}

}  // namespace

FileObject::FileObject(int fd, DWORD access, DWORD share, dev_t device, ino_t inode)
    : fd_(fd), access_(access), share_(share), device_(device), inode_(inode) {
  std::lock_guard<std::mutex> guard(Lock());
  OpenFiles().push_back({this, device, inode, access, share});
}

FileObject::~FileObject() {
  {
    // The entry goes before the descriptor is closed: while it is listed, the open descriptor
    // keeps the inode number from being reused by another file.
    std::lock_guard<std::mutex> guard(Lock());
    auto& files = OpenFiles();
    for (auto it = files.begin(); it != files.end(); ++it)
      if (it->object == this) {
        files.erase(it);
        break;
      }
  }
  close(fd_);
}

DWORD FileObject::CheckSharing(dev_t device, ino_t inode, DWORD access, DWORD share) {
  std::lock_guard<std::mutex> guard(Lock());
  for (const OpenFile& f : OpenFiles()) {
    if (f.device != device || f.inode != inode) continue;
    // The test runs both ways. If a handle is writing and shares reading, a new reader that shares
    // only reading still fails, because it does not permit the existing writer.
    if (!Allows(f.share, Rights(access)) || !Allows(share, Rights(f.access))) return ERROR_SHARING_VIOLATION;
  }
  return ERROR_SUCCESS;
}

DWORD FileObject::CheckDelete(dev_t device, ino_t inode) {
  std::lock_guard<std::mutex> guard(Lock());
  // One handle without FILE_SHARE_DELETE is enough to refuse.
  for (const OpenFile& f : OpenFiles())
    if (f.device == device && f.inode == inode && !(f.share & FILE_SHARE_DELETE)) return ERROR_SHARING_VIOLATION;
  return ERROR_SUCCESS;
}

BOOL FileObject::Read(void* buf, DWORD n, DWORD* got) {
  *got = 0;
  if (!(Rights(access_) & kRead)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  char* p = static_cast<char*>(buf);
  DWORD done = 0;
  // Short reads are continued until n bytes or the end of the file. On an error the caller still
  // learns how many bytes arrived.
  while (done < n) {
    ssize_t r = ::read(fd_, p + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      *got = done;
      W32SetLastErrorFromErrno();
      return FALSE;
    }
    if (r == 0) break;  // end of file: success with fewer bytes
    done += static_cast<DWORD>(r);
  }
  *got = done;
  return TRUE;
}

BOOL FileObject::Write(const void* buf, DWORD n, DWORD* put) {
  *put = 0;
  if (!(Rights(access_) & kWrite)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const char* p = static_cast<const char*>(buf);
  DWORD done = 0;
  while (done < n) {
    ssize_t w = ::write(fd_, p + done, n - done);
    if (w < 0) {
      // A signal interrupted the call before it wrote anything, so it is repeated.
      if (errno == EINTR) continue;
      *put = done;
      W32SetLastErrorFromErrno();
      return FALSE;
    }
    done += static_cast<DWORD>(w);
  }
  *put = done;
  return TRUE;
}

FileObject* W32LookupFile(HANDLE h) {
  // The cast gives null both for a null object and for an object of another kind.
  FileObject* f = dynamic_cast<FileObject*>(W32LookupObject(h));
  if (!f) SetLastError(ERROR_INVALID_HANDLE);
  return f;
}
