// An open mmio file: a read-only stream with a position, named by an HMMIO.
#pragma once

#include <cstdint>
#include <cstdio>

#include <win32/mm.h>

namespace w32mm {

class MmioFile {
 public:
  explicit MmioFile(std::FILE *file) : file_(file) {}
  ~MmioFile();
  MmioFile(const MmioFile &) = delete;
  MmioFile &operator=(const MmioFile &) = delete;

  // Reads up to `count` bytes at the position; returns the number read, -1 on error.
  int64_t Read(void *buffer, int64_t count);
  // Moves to an absolute position; false when it cannot.
  bool SeekTo(int64_t position);
  int64_t Position() const { return position_; }
  int64_t Size() const;

 private:
  std::FILE *file_;
  int64_t position_ = 0;
};

// The file an HMMIO names, or nullptr.
MmioFile *FileOf(HMMIO hmmio);

}  // namespace w32mm
