#include "typed_number.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace plugin {

namespace {

constexpr double kLargest = 1e30;

const char* SkipDigits(const char* p) {
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  return p;
}

}  // namespace

double TypedNumber(const char* text) { return ReadTypedNumber(text).value_or(0.0); }

std::optional<double> ReadTypedNumber(const char* text) {
  if (!text) return std::nullopt;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Minus infinity typed means the lowest a field takes; a bare "inf" is no number.
  if (negative && (p[0] == 'i' || p[0] == 'I') && (p[1] == 'n' || p[1] == 'N') && (p[2] == 'f' || p[2] == 'F'))
    return -kLargest;
  const char* start = p;
  const char* end = SkipDigits(p);
  const bool whole = end != start;
  if (*end == '.') end = SkipDigits(end + 1);
  if (!whole && end - start < 2) return std::nullopt;  // no digit at all
  bool tiny = false;
  if (*end == 'e' || *end == 'E') {
    const char* exponent = end + 1;
    if (*exponent == '+' || *exponent == '-') tiny = *exponent++ == '-';
    if (std::isdigit(static_cast<unsigned char>(*exponent))) end = SkipDigits(exponent);
    else tiny = false;
  }
  double value = 0.0;
  const auto [stop, error] = std::from_chars(start, end, value, std::chars_format::general);
  (void)stop;
  if (error == std::errc::result_out_of_range) value = tiny ? 0.0 : kLargest;
  else if (error != std::errc()) return std::nullopt;
  // Held where every caller can still convert it to a float or an index.
  value = std::fmin(value, kLargest);
  return negative ? -value : value;
}

double RoundedTypedNumber(const char* text, int decimals) {
  char rounded[64];
  std::snprintf(rounded, sizeof rounded, "%.*f", decimals, TypedNumber(text));
  return TypedNumber(rounded);
}

}  // namespace plugin
