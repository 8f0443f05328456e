// Numbers typed by the user into a plug-in's fields.
#pragma once

#include <optional>
#include <string>

namespace plugin {

// The leading decimal number of text (after blanks: a sign, digits with an
// optional point, an optional exponent), read with a dot whatever the locale;
// 0 when the text begins with no number. The C library would also read
// "inf", "nan" and hexadecimal forms: those are no numbers here, so a typed
// "inf" can never become the loudest level of a table; "-inf" is the lowest
// number (-1e30), so it still picks the lowest entry. Magnitudes are held
// to 1e30, so that the value still converts to a float.
double TypedNumber(const char* text);
inline double TypedNumber(const std::string& text) { return TypedNumber(text.c_str()); }
// The same number, or nothing when the text begins with no number (a slip of the keys): a field
// that reads it keeps its value and sends nothing.
std::optional<double> ReadTypedNumber(const char* text);
inline std::optional<double> ReadTypedNumber(const std::string& text) { return ReadTypedNumber(text.c_str()); }

// The typed number as it reads when shown with that many decimals.
double RoundedTypedNumber(const char* text, int decimals);
inline double RoundedTypedNumber(const std::string& text, int decimals) {
  return RoundedTypedNumber(text.c_str(), decimals);
}

}  // namespace plugin
