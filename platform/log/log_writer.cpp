/*
 * Sends messages to the log file, to standard error, or nowhere. Open chooses between them, and
 * ReportTrouble switches later output to standard error until the next Close or Open resets it.
 * The file's size is measured once on opening and then counted per write, so checking the limit
 * needs no query of the file.
 */
#include "log_writer.h"

#include <cerrno>
#include <cstring>

LogWriter::~LogWriter() { Close(); }

void LogWriter::Close() {
  if (file_) fclose(file_);
  file_ = nullptr;
  size_ = 0;
  toStderr_ = false;
  path_.clear();
}

void LogWriter::ReportTrouble(const char* what, const std::string& path, int err) {
  fprintf(stderr, "tqlog: cannot %s \"%s\": %s; log messages go to the standard error stream\n", what,
          path.c_str(), strerror(err));
  toStderr_ = true;
}

bool LogWriter::Open(const std::string& path, bool append, uint64_t maxSize) {
  Close();
  path_ = path;
  maxSize_ = maxSize;
  if (path_.empty()) return true;
  if (!append) {
    // A fresh log keeps the previous one as the ".old" copy.
    if (rename(path_.c_str(), (path_ + ".old").c_str()) != 0 && errno != ENOENT) {
      ReportTrouble("keep the previous log of", path_, errno);
      return false;
    }
  }
  file_ = fopen(path_.c_str(), "ab");
  if (!file_) {
    ReportTrouble("open the log file", path_, errno);
    return false;
  }
  // Append mode need not start out positioned at the end, and ftell has to give the existing
  // length.
  fseek(file_, 0, SEEK_END);
  long at = ftell(file_);
  size_ = at > 0 ? static_cast<uint64_t>(at) : 0;
  return true;
}

bool LogWriter::StartNewFile() {
  fclose(file_);
  file_ = nullptr;
  size_ = 0;
  std::string old = path_ + ".old";
  if (rename(path_.c_str(), old.c_str()) != 0) {
    ReportTrouble("rename the full log file", path_, errno);
    return false;
  }
  file_ = fopen(path_.c_str(), "ab");
  if (!file_) {
    ReportTrouble("open a new log file", path_, errno);
    return false;
  }
  return true;
}

void LogWriter::Write(const char* text, size_t length) {
  if (length == 0) return;
  if (!file_ && !toStderr_) return;  // no file asked for
  // An empty file is not replaced, so a message over the limit still goes whole into one file. If
  // the change fails, file_ is null and the message goes to standard error.
  if (file_ && maxSize_ != 0 && size_ > 0 && size_ + length > maxSize_) StartNewFile();
  if (!file_) {
    fwrite(text, 1, length, stderr);
    return;
  }
  size_t put = fwrite(text, 1, length, file_);
  fflush(file_);
  size_ += put;
  if (put != length) {
    // Closing the file can change errno, so the cause is saved first.
    int err = errno;
    fclose(file_);
    file_ = nullptr;
    ReportTrouble("write to the log file", path_, err);
    fwrite(text + put, 1, length - put, stderr);
  }
}
