/*
 * Sends assertion failures and printf-style trace text to the log, under masks 1 and 128; a failed
 * assertion then ends the process.
 */
#include <afx/AfxDebug.h>

#include <tqlog.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

void AfxAssertFailedLine(LPCSTR file, int line) {
  _log(1, "Assertion failed: %s(%d)\n", file ? file : "?", line);
  std::fprintf(stderr, "Assertion failed: %s(%d)\n", file ? file : "?", line);
  std::abort();
}

void AfxTrace(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
  // real formatting.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n >= 0) {
    std::string text(static_cast<size_t>(n), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    _log(128, "%s", text.c_str());
  }
  va_end(args);
}
