// The log file: appends whole messages, keeps the size limit by starting a
// new file (the full one becomes the ".old" copy), and falls back to the
// standard error stream when the file cannot be used. Not thread-safe: the
// caller serialises.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class LogWriter {
 public:
  ~LogWriter();
  // Closes any open file, then opens path (fresh or appending). An empty
  // path means no file. Returns false when the file could not be opened.
  bool Open(const std::string& path, bool append, uint64_t maxSize);
  void Close();
  void Write(const char* text, size_t length);

 private:
  bool StartNewFile();
  void ReportTrouble(const char* what, const std::string& path, int err);

  std::string path_;
  FILE* file_ = nullptr;
  uint64_t size_ = 0;
  uint64_t maxSize_ = 0;
  bool toStderr_ = false;
};
