// Looking at a library file before the dynamic loader maps it. The loader
// trusts the file's program headers: a segment that lies past the end of a cut
// file is mapped all the same and the first touch of it kills the process with
// SIGBUS, and opening a FIFO waits for a writer for good. So the file is opened
// without waiting, must be a regular file, and its ELF header and program
// headers must describe a library of this machine whose every segment lies
// inside the file. All reads are bounded by the header sizes.
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <tqlog.h>

#include "kernel_internal.h"

namespace {

// More program headers than any library has; a header that claims more is damaged.
constexpr unsigned kMaxProgramHeaders = 4096;

bool ReadAt(int fd, void* buffer, size_t size, off_t offset) {
  auto* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    ssize_t n = pread(fd, bytes, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

// True when [offset, offset + length) lies inside a file of `size` bytes.
bool Inside(uint64_t offset, uint64_t length, uint64_t size) { return offset <= size && length <= size - offset; }

// Why the open file is no library of this machine, or null when it is one.
const char* ElfFault(int fd, uint64_t size) {
  ElfW(Ehdr) header;
  if (size < sizeof header || !ReadAt(fd, &header, sizeof header, 0)) return "shorter than an ELF header";
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
  if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
      header.e_ident[EI_DATA] != (__BYTE_ORDER == __LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB))
    return "built for another kind of machine";
  if (header.e_type != ET_DYN) return "not a shared library";
  if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum > kMaxProgramHeaders)
    return "its program headers are damaged";
  const uint64_t tableBytes = uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
  if (!Inside(header.e_phoff, tableBytes, size)) return "cut short before its program headers";
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (!ReadAt(fd, segments.data(), tableBytes, static_cast<off_t>(header.e_phoff)))
    return "its program headers cannot be read";
  for (const ElfW(Phdr)& segment : segments) {
    if (segment.p_filesz == 0) continue;
    if (!Inside(segment.p_offset, segment.p_filesz, size)) return "cut short: a segment lies past its end";
    if (segment.p_type == PT_LOAD && segment.p_filesz > segment.p_memsz) return "its program headers are damaged";
  }
  return nullptr;
}

}  // namespace

DWORD W32CheckLibraryFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    int err = errno;
    if (err == ENOENT || err == ENOTDIR) return ERROR_MOD_NOT_FOUND;
    _log(1, "LoadLibrary, cannot open \"%s\": %s\n", path.c_str(), std::strerror(err));
    return err == EACCES || err == EPERM ? ERROR_ACCESS_DENIED : ERROR_BAD_EXE_FORMAT;
  }
  struct stat st;
  const char* fault = nullptr;
  if (fstat(fd, &st) != 0) fault = "its kind cannot be told";
  else if (!S_ISREG(st.st_mode)) fault = "not a regular file";
  else fault = ElfFault(fd, static_cast<uint64_t>(st.st_size));
  close(fd);
  if (!fault) return ERROR_SUCCESS;
  _log(1, "LoadLibrary, \"%s\" is no valid library: %s\n", path.c_str(), fault);
  return ERROR_BAD_EXE_FORMAT;
}
