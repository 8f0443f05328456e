/*
 * Formats printf arguments in a 256-byte stack buffer, whose last byte is the terminator, and
 * returns a string copy.
 */
#include "format_text.h"

#include <cstdio>

namespace plugin {

std::string FormatTextV(const char* format, va_list args) {
  char text[256];
  std::vsnprintf(text, sizeof text, format, args);
  return text;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatTextV(format, args);
  va_end(args);
  return text;
}

}  // namespace plugin
