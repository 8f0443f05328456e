// Numbers and words as the plug-ins' fields, lists and labels show them.
#pragma once

#include <string>

namespace plugin {

// value written by a format of one floating-point conversion ("%.1f", "%+.1f dB").
std::string FormatNumber(const char* format, double value);
// text with its letters in lower case (the C locale's letters only).
std::string LowerCase(std::string text);

}  // namespace plugin
