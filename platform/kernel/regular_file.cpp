// Opening the files the program reads from its folder. Such a file may have
// been replaced by anything: a FIFO would hold open() until a writer comes,
// and a folder or a device is no data. So the file is opened without waiting
// and kept only when it is a regular file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kernel_internal.h"
#include <win32/crt.h>

int W32OpenRegularFile(const std::string& mappedPath) {
  if (mappedPath.empty()) {
    errno = ENOENT;
    return -1;
  }
  int fd = open(mappedPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  int refusal = 0;
  if (fstat(fd, &st) != 0)
    refusal = errno;
  else if (!S_ISREG(st.st_mode))
    refusal = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (refusal != 0) {
    close(fd);
    errno = refusal;
    return -1;
  }
  // Reads of a regular file never wait; without the flag no reader sees EAGAIN.
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

int w32_open_regular(const char* path) {
  if (!path) {
    errno = EINVAL;
    return -1;
  }
  return W32OpenRegularFile(W32MapPath(path));
}

FILE* w32_fopen_regular(const char* path) {
  int fd = w32_open_regular(path);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "r");
  if (!file) {
    int err = errno;
    close(fd);
    errno = err;
  }
  return file;
}
