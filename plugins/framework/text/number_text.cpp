/*
 * Formats one number through readout::Format and lowers a word's letters byte by byte.
 */
#include "number_text.h"

#include <cctype>
#include <cstdio>

#include <readout_number.h>

namespace plugin {

std::string FormatNumber(const char* format, double value) { return readout::Format(format, value); }

std::string LowerCase(std::string text) {
  // Without the unsigned char step, a negative char would be outside tolower's range.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace plugin
