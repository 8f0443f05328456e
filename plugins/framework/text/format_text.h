// printf-style text for the plug-ins' protocol logs.
#pragma once

#include <cstdarg>
#include <string>

namespace plugin {

// The text format makes of the arguments, cut at 255 characters.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace plugin
