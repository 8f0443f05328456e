// The entry points of the logging library.
#include <tqlog.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "hex_dump.h"
#include "log_writer.h"

namespace {

// The lock covers all the other fields, so a message is filtered, written and passed to the sink
// as one step.
struct LogState {
  std::mutex lock;
  LogWriter writer;
  uint32_t mask = 0;
  TqLogSink sink = nullptr;
  void* sinkContext = nullptr;
};

LogState& State() {
  static LogState* state = new LogState;  // lives until exit, usable from static destructors
  return *state;
}

// Callers hold the lock, so a sink must not call back into the logging functions: its thread
// already owns the non-recursive mutex. The sink gets the text even when no file is open.
void Emit(LogState& s, uint32_t mask, const char* text, size_t length) {
  s.writer.Write(text, length);
  if (s.sink) s.sink(s.sinkContext, mask, text, length);
}

}  // namespace

// The mask is stored before the file is opened, so after a failed open messages still pass the
// filter and reach standard error. A zero mask closes the file and counts as success.
int _initLogging(const char* path, int flag, uint32_t mask, uint32_t maxSize) {
  LogState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.mask = mask;
  if (mask == 0) {
    s.writer.Close();
    return 1;
  }
  return s.writer.Open(path ? path : "", flag != 0, maxSize) ? 1 : 0;
}

void _log(uint32_t mask, const char* format, ...) {
  LogState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if ((mask & s.mask) == 0 || !format) return;
  va_list args;
  va_start(args, format);
  va_list again;
  // Formatting uses up an argument list, so the second pass for a long message needs its own copy.
  va_copy(again, args);
  char small[512];
  int n = vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return;
  }
  // n excludes the terminating zero: 511 characters fit the array, 512 need a second pass into 513
  // bytes.
  if (static_cast<size_t>(n) < sizeof small) {
    Emit(s, mask, small, static_cast<size_t>(n));
  } else {
    std::vector<char> big(static_cast<size_t>(n) + 1);
    vsnprintf(big.data(), big.size(), format, again);
    Emit(s, mask, big.data(), static_cast<size_t>(n));
  }
  va_end(again);
}

void _hexLog(uint32_t mask, const void* buffer, int len) {
  LogState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if ((mask & s.mask) == 0 || len <= 0) return;
  std::string text = buffer ? FormatHexDump(static_cast<const unsigned char*>(buffer), static_cast<size_t>(len))
                            : "(no buffer for " + std::to_string(len) + " bytes)\n";
  Emit(s, mask, text.data(), text.size());
}

uint32_t tqlogMask() {
  LogState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.mask;
}

void tqlogSetSink(TqLogSink sink, void* context) {
  LogState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.sink = sink;
  s.sinkContext = context;
}
