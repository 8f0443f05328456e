// An open file behind a HANDLE, with the sharing rules between the handles
// of this process.
#pragma once

#include <sys/types.h>

#include "kernel_internal.h"

class FileObject : public W32Object {
 public:
  // Takes the descriptor; access and share are CreateFile's arguments.
  FileObject(int fd, DWORD access, DWORD share, dev_t device, ino_t inode);
  ~FileObject() override;
  BOOL Read(void* buf, DWORD n, DWORD* got) override;
  BOOL Write(const void* buf, DWORD n, DWORD* put) override;
  int fd() const { return fd_; }
  DWORD access() const { return access_; }

  // ERROR_SUCCESS when a new open of the file with this access and share
  // mode agrees with every open handle, else ERROR_SHARING_VIOLATION.
  static DWORD CheckSharing(dev_t device, ino_t inode, DWORD access, DWORD share);
  // ERROR_SUCCESS when no open handle of the file forbids deleting it.
  static DWORD CheckDelete(dev_t device, ino_t inode);

 private:
  int fd_;
  DWORD access_;
  DWORD share_;
  dev_t device_;
  ino_t inode_;
};

// The FileObject a handle names; sets ERROR_INVALID_HANDLE and returns
// nullptr for anything else.
FileObject* W32LookupFile(HANDLE h);
